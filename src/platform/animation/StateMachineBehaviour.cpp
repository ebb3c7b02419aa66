/*
 * Gives both callbacks empty bodies, so a behaviour overrides only what it needs.
 */
#include "platform/animation/StateMachineBehaviour.h"

namespace platform
{

void StateMachineBehaviour::OnStateEnter(AnimatorStateMachine&, const AnimatorStateInfo&, int) {}

void StateMachineBehaviour::OnStateExit(AnimatorStateMachine&, const AnimatorStateInfo&, int) {}

} // namespace platform
