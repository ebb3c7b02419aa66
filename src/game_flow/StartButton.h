#pragma once
#include "platform/core/Behaviour.h"

namespace game
{

// Enters the runner: marks the first start in the profile, then loads the scene "main".
class StartButton : public platform::Behaviour
{
public:
    void StartGame();
};

} // namespace game
