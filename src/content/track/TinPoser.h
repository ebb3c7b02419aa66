#pragma once
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game
{

// Poses the rolling fish tin from its animator: still until "Run", rolling at the runner while it
// flies, bouncing and tumbling once it is hit.
class TinPoser : public platform::Behaviour
{
public:
    platform::Ref<platform::Animator> animator;
    float rollDegreesPerSecond = 1200.0f; // about its flight speed over its radius

    void LateUpdate() override;

private:
    float m_Roll = 0.0f;
};

} // namespace game
