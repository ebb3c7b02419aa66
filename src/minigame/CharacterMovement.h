#pragma once
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/routines/Routine.h"

namespace game
{

// A runner of the red-light race: runs straight ahead along +z at its drive, in the physics step,
// until the robot eliminates it.
class CharacterMovement : public platform::Behaviour
{
public:
    float movementSpeed = 100.0f;
    // The effect template shown where the mover is eliminated, and where it goes.
    platform::Ref<platform::GameObject> bloodFX;
    platform::Ref<platform::Transform> bloodSpawnPoint;
    // Hidden when this mover wins.
    platform::Ref<platform::GameObject> _PlayerMovementFalse;
    float verticalDirection = 1.0f; // 0 standing to 1 full speed
    float sprintValue = 0.0f;
    bool canMove = true;
    platform::Ref<platform::Rigidbody> rb;
    platform::Ref<platform::Animator> animator;

    // Set by Win; an invulnerable mover is never eliminated.
    bool IsInvulnerable() const { return m_IsInvulnerable; }
    // Whether the body moves faster than 0.1 units a second.
    bool IsMoving() const;

    // Eliminated by the robot.
    virtual void Die();
    // Arrived at the finish line.
    virtual void Win();

    void Awake() override;
    void FixedUpdate() override;

    static constexpr float k_MovingSpeed = 0.1f;
    static constexpr float k_EffectSeconds = 5.0f;

private:
    platform::Routine RemoveLater(platform::Ref<platform::GameObject> effect);

    bool m_IsInvulnerable = false;
};

} // namespace game
