/*
 * Calls Win on the CharacterMovement of an object entering the trigger and ignores objects without
 * one; Win is virtual, so a subclass's version runs.
 */
#include "minigame/FinishLine.h"

#include "minigame/CharacterMovement.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game
{

void FinishLine::OnTriggerEnter(platform::Collider& other)
{
    if (CharacterMovement* mover = other.gameObject().GetComponent<CharacterMovement>())
        mover->Win();
}

} // namespace game
