/*
 * Turns a mover's drive into body velocity and carries out its elimination or win. Subclasses set
 * verticalDirection in their Update, and FixedUpdate reads it together with canMove. Die clears
 * canMove, so the next physics step stops the body; Win sets the flag that exempts the mover from
 * the robot's check but leaves canMove alone.
 */
#include "minigame/CharacterMovement.h"

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"

namespace game
{

using namespace platform;

void CharacterMovement::Awake()
{
    rb = GetComponent<Rigidbody>();
    animator = gameObject().GetComponentInChildren<Animator>(true);
}

bool CharacterMovement::IsMoving() const
{
    const Rigidbody* body = rb.Get();
    return body && glm::length(body->velocity) > k_MovingSpeed;
}

void CharacterMovement::FixedUpdate()
{
    Rigidbody* body = rb.Get();
    if (!body)
        return;
    // The step length scales a speed here, not a distance: drive 1, no sprint, movementSpeed 100
    // and a 0.02 s step give 2 units a second. The whole velocity is overwritten, its vertical
    // part included.
    if (canMove)
        body->velocity = Axis::forward * verticalDirection * (1.0f + sprintValue) * movementSpeed * Time::fixedDeltaTime;
    else
        body->velocity = Vector3(0.0f);
}

void CharacterMovement::Die()
{
    if (Animator* a = animator.Get())
        a->SetTrigger("Death");
    GameObject* effect = bloodFX.Get();
    if (effect)
    {
        Vector3 at = bloodSpawnPoint ? bloodSpawnPoint->position() : transform().position();
        GameObject* made = GameObject::Instantiate(*effect, at, effect->transform().rotation());
        StartCoroutine(RemoveLater(made));
    }
    canMove = false;
    Log::Info(std::string(gameObject().name) + " has died!");
}

// Takes the Ref by value so the coroutine owns its copy across the wait, and checks it afterwards
// because the effect may be gone by then.
Routine CharacterMovement::RemoveLater(Ref<GameObject> effect)
{
    co_await WaitForSeconds(k_EffectSeconds);
    if (GameObject* made = effect.Get())
        Destroy(made);
}

void CharacterMovement::Win()
{
    m_IsInvulnerable = true;
    Log::Info(std::string(gameObject().name) + " has won!");
    if (GameObject* hidden = _PlayerMovementFalse.Get())
        hidden->SetActive(false);
}

} // namespace game
