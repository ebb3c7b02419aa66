/*
 * Keeps the runner's collider invincible while the power-up runs: the start launches the
 * collider's own timed routine, each tick sets the flag again and the end clears it.
 */
#include "consumables/Invincibility.h"

#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"

namespace game
{

using namespace platform;

Routine Invincibility::Started(CharacterInputController& c)
{
    // Taken before the wait, as this object may be gone when the routine resumes.
    Ref<Consumable> self = this;
    co_await BaseStarted(c);
    if (!self || !active())
        co_return; // it ended while its effect loaded
    if (CharacterCollider* collider = c.characterCollider.Get())
        collider->StartCoroutine(collider->InvincibleTimer(duration));
}

void Invincibility::Tick(CharacterInputController& c)
{
    Consumable::Tick(c);
    if (CharacterCollider* collider = c.characterCollider.Get())
        collider->SetInvincibleExplicit(true);
}

void Invincibility::Ended(CharacterInputController& c)
{
    Consumable::Ended(c);
    if (CharacterCollider* collider = c.characterCollider.Get())
        collider->SetInvincibleExplicit(false);
}

} // namespace game
