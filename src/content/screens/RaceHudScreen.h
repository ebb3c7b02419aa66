#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/OnScreenJoystick.h"

namespace game
{

class CharacterMovement;
class Robot;

struct RaceHud
{
    platform::OnScreenJoystick* joystick = nullptr;
    // The controls, hidden once the player has won.
    platform::GameObject* controls = nullptr;
};

// The race screen: the clock, the light and the distance left at the top, the joystick at the bottom.
RaceHud BuildRaceHudScreen(Robot& robot, CharacterMovement& player, float startZ, float finishZ, float raceSeconds);

} // namespace game
