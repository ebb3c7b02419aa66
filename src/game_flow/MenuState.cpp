/*
 * Shows the state's screen object on entry and hides it on exit; an unset screen is skipped.
 */
#include "game_flow/MenuState.h"

namespace game
{

void MenuState::Enter(AState* /*from*/)
{
    if (platform::GameObject* shown = screen.Get())
        shown->SetActive(true);
}

void MenuState::Exit(AState* /*to*/)
{
    if (platform::GameObject* shown = screen.Get())
        shown->SetActive(false);
}

} // namespace game
