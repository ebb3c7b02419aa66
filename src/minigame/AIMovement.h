#pragma once
#include "minigame/CharacterMovement.h"
#include "minigame/Robot.h"

namespace game
{

// A computer runner: runs when a count starts and stops after 3, 4 or 5 counted seconds, so it is
// caught whenever it drew more than the jingle lasts.
class AIMovement : public CharacterMovement
{
public:
    platform::Ref<Robot> robot;
    float currentStoppingTime = 0.0f;
    float currentTime = 0.0f;
    bool shouldBeCounting = true;

    void OnEnable() override;
    void Update() override;
    void OnStartCounting();
    void OnStopCounting() {}

    static float DrawStoppingTime();
};

} // namespace game
