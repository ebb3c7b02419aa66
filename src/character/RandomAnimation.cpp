/*
 * On entering a state, draws an integer from 0 up to but excluding count for the animator
 * parameter.
 */
#include "character/RandomAnimation.h"

#include "platform/animation/AnimatorStateMachine.h"
#include "platform/core/Random.h"

namespace game
{

void RandomAnimation::OnStateEnter(platform::AnimatorStateMachine& machine, const platform::AnimatorStateInfo&, int)
{
    machine.SetInteger(parameter, platform::Random::Range(0, count));
}

} // namespace game
