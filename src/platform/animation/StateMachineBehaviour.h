#pragma once
#include "platform/animation/AnimatorTypes.h"
#include "platform/core/Recycled.h"

namespace platform
{

class AnimatorStateMachine;

// Game code attached to a controller state, told when the state is entered and left. Each state machine
// builds its own instances, so a behaviour may keep per-object fields.
class StateMachineBehaviour
{
public:
    virtual ~StateMachineBehaviour() = default;
    static void* operator new(std::size_t size) { return RecycledAllocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { RecycledFree(block, size); }

    // Called after the state became the layer's current one. Calling Play from here takes effect once the
    // switch in progress has finished.
    virtual void OnStateEnter(AnimatorStateMachine& machine, const AnimatorStateInfo& state, int layerIndex);
    // Called while the state is still the layer's current one, before the next state is entered.
    virtual void OnStateExit(AnimatorStateMachine& machine, const AnimatorStateInfo& state, int layerIndex);
};

} // namespace platform
