#pragma once
#include "platform/animation/StateMachineBehaviour.h"

namespace game
{

// On the post-hit state: when it is left and the runner is not dead, the run goes on at minimum speed.
class RestartRunning : public platform::StateMachineBehaviour
{
public:
    void OnStateExit(platform::AnimatorStateMachine& machine, const platform::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};

} // namespace game
