#pragma once
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace game
{

// Poses the patrolling dog from its animator: trotting legs and wagging tail while it walks,
// facing the way it goes; rolled over on its back once it is hit.
class DogPoser : public platform::Behaviour
{
public:
    static constexpr float k_StepsPerCycle = 10.0f; // trot steps in one sweep of the walk clip

    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::Transform> body, head, tail;
    platform::Ref<platform::Transform> legs[4]; // front left, front right, back left, back right

    void Start() override;
    void LateUpdate() override;

private:
    platform::Vector3 m_LastPosition{0.0f};
    bool m_HasLast = false;
    float m_Yaw = -90.0f; // it sets off towards the left lane
};

} // namespace game
