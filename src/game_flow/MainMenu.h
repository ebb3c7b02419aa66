#pragma once
#include "platform/core/Behaviour.h"

#include <string>

namespace game
{

// The start screen's scene button: loads a named scene in place of the current one.
class MainMenu : public platform::Behaviour
{
public:
    void LoadScene(const std::string& name);
};

} // namespace game
