#include "game_flow/LimitedLengthRun.h"

#include "character/CharacterInputController.h"
#include "game_flow/GameState.h"
#include "track/TrackManager.h"

#include <algorithm>
#include <cmath>

namespace game
{

void LimitedLengthRun::OnRunStart(GameState& /*state*/) {}

void LimitedLengthRun::OnRunTick(GameState& state)
{
    TrackManager* track = state.trackManager.Get();
    if (!track || track->worldDistance() < distance)
        return;
    // The run state ends the run on its next tick, as for a lost last life.
    if (CharacterInputController* controller = track->characterController.Get())
        controller->SetCurrentLife(0);
}

bool LimitedLengthRun::OnRunEnd(GameState& state)
{
    state.QuitToLoadout();
    return false;
}

std::string LimitedLengthRun::Progress(const GameState& state) const
{
    const TrackManager* track = state.trackManager.Get();
    float left = std::max(0.0f, distance - (track ? track->worldDistance() : 0.0f));
    return std::to_string(static_cast<int>(std::ceil(left))) + "m left";
}

} // namespace game
