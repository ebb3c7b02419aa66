#pragma once
#include "platform/core/Behaviour.h"

#include <string>

namespace game
{

// Loads a named scene in place of the current one; called from buttons.
class LevelLoader : public platform::Behaviour
{
public:
    void LoadLevel(const std::string& name);
};

} // namespace game
