#pragma once
#include "platform/animation/StateMachineBehaviour.h"

#include <cstdint>
#include <string>

namespace game
{

// Picks one of a state's variants at random each time the state is entered.
class RandomAnimation : public platform::StateMachineBehaviour
{
public:
    std::string parameter; // an integer parameter of the controller
    int32_t count = 1;     // variants 0 .. count-1

    void OnStateEnter(platform::AnimatorStateMachine& machine, const platform::AnimatorStateInfo& state,
                      int layerIndex) override;
};

} // namespace game
