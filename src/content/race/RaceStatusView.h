#pragma once
#include "minigame/CharacterMovement.h"
#include "minigame/Robot.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game
{

// The race screen's readout: green light or red light from the robot's phase, and the distance left.
class RaceStatusView : public platform::Behaviour
{
public:
    platform::Ref<Robot> robot;
    platform::Ref<CharacterMovement> player;
    platform::Ref<platform::Image> lightPanel;
    platform::Ref<platform::Text> lightText;
    platform::Ref<platform::Text> distanceText;
    platform::Ref<platform::Image> progressFill;
    // The stick's hint, put away once the player has run a little: it has been understood.
    platform::Ref<platform::GameObject> hint;
    float startZ = 0.0f;
    float finishZ = 40.0f;

    void LateUpdate() override;
};

} // namespace game
