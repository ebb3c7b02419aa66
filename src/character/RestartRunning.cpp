/*
 * Starts the track again when the animator leaves a state, unless the runner's Dead flag is set.
 */
#include "character/RestartRunning.h"

#include "platform/animation/AnimatorStateMachine.h"
#include "track/TrackManager.h"

namespace game
{

namespace
{
const int s_DeadHash = platform::AnimatorStateMachine::StringToHash("Dead");
}

void RestartRunning::OnStateExit(platform::AnimatorStateMachine& machine, const platform::AnimatorStateInfo& /*stateInfo*/,
                                 int /*layerIndex*/)
{
    // Begin clears this flag, so a new run is not held back.
    if (machine.GetBool(s_DeadHash))
        return;
    if (TrackManager* track = TrackManager::instance())
        track->StartMove(true);
}

} // namespace game
