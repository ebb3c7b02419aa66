#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace game
{

// Follows the player's runner down the field from behind and above, keeping the robot in view.
class RaceCamera : public platform::Behaviour
{
public:
    platform::Ref<platform::Transform> target;
    // Low and close behind, so the runner shows above the joystick and the robot below the clock.
    platform::Vector3 offset{0.0f, 2.6f, -7.0f};
    float lookAhead = 6.0f; // the camera looks at the field this far past the runner
    float lookHeight = 1.4f;
    float follow = 4.0f;     // how quickly it catches up, per second

    void Start() override;
    void LateUpdate() override;

private:
    void Place(float z);
    float m_Z = 0.0f;
};

} // namespace game
