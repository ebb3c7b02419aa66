#pragma once
#include "platform/core/Behaviour.h"

#include <string>

namespace game
{

// A result screen's button that loads a named scene.
class FinishMenu : public platform::Behaviour
{
public:
    void GoToScene(const std::string& sceneName);
};

} // namespace game
