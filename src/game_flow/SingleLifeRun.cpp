/*
 * Holds the run to one life by checking the runner on each run tick, and goes to the loadout
 * itself when the run ends.
 */
#include "game_flow/SingleLifeRun.h"

#include "character/CharacterInputController.h"
#include "game_flow/GameState.h"
#include "track/TrackManager.h"

namespace game
{

void SingleLifeRun::OnRunStart(GameState& /*state*/) {}

void SingleLifeRun::OnRunTick(GameState& state)
{
    TrackManager* track = state.trackManager.Get();
    CharacterInputController* controller = track ? track->characterController.Get() : nullptr;
    // Only counts of 2 or more are cut down; writing 1 over a 0 would bring a dead runner back.
    if (controller && controller->currentLife() >= 2)
        controller->SetCurrentLife(1);
}

bool SingleLifeRun::OnRunEnd(GameState& state)
{
    state.QuitToLoadout();
    return false;
}

} // namespace game
