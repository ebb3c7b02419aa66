/*
 * Drives the player's runner from the on-screen stick and adds the result menus to the base
 * class's death and win.
 */
#include "minigame/PlayerMovement.h"

#include "minigame/UIManager.h"

#include <algorithm>

namespace game
{

using namespace platform;

void PlayerMovement::Update()
{
    float stick = 0.0f;
    if (OnScreenJoystick* joystick = joystick_reff.Get())
        stick = joystick->joystick.Vertical();
    // Half forward gives 0.5 * 0.8 = 0.4; a backward stick is clamped to 0, so the runner cannot
    // reverse.
    verticalDirection = std::clamp(stick * k_StickShare, 0.0f, 1.0f);
    if (Animator* a = animator.Get())
        a->SetFloat("Speed", verticalDirection + sprintValue);
}

void PlayerMovement::Die()
{
    CharacterMovement::Die();
    // Without a UIManager the base class's part still happens, but no menu is triggered.
    if (UIManager* manager = UIManager::Instance())
        manager->TriggerLoseMenu();
}

void PlayerMovement::Win()
{
    CharacterMovement::Win();
    if (UIManager* manager = UIManager::Instance())
        manager->TriggerWinMenu();
}

} // namespace game
