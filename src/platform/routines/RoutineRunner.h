#pragma once
#include "platform/core/Object.h"
#include "platform/routines/Routine.h"

#include <memory>
#include <vector>

namespace platform
{

class Behaviour;

// One running routine: its root frame, what it waits for and the behaviour that owns it.
struct RoutineState
{
    static void* operator new(std::size_t size) { return RecycledAllocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { RecycledFree(block, size); }

    uint32_t id = 0;
    ObjectId owner;
    Behaviour* ownerBehaviour = nullptr;
    Routine::Handle root;
    co::coroutine_handle<> next; // the frame the trampoline resumes next
    co::coroutine_handle<> leaf; // the innermost frame, suspended on `wait`
    WaitKind wait = WaitKind::NONE;
    int waitFrame = 0;
    float until = 0.0f;
    std::function<bool()> predicate;
    bool predicateHolds = true; // resume when predicate() == predicateHolds
    std::shared_ptr<AsyncOperation> operation;
    std::exception_ptr error;
    bool running = false;
    bool killed = false;
    bool done = false;
};

// Holds the only strong handle to every routine's root frame and resumes routines from a trampoline
// loop, so nesting never grows the stack.
class RoutineRunner
{
public:
    static RoutineRunner& Get();
    // Frees the frames still suspended when the process ends.
    ~RoutineRunner();

    Coroutine Start(Behaviour& owner, Routine routine);
    void Stop(Coroutine routine);
    void StopAllOf(Behaviour& owner);
    void StopAll();

    // Routines waiting for the next frame, for time, for a predicate or for an operation.
    void ResumeFrameWaits();
    void ResumeEndOfFrame();

    size_t runningCount() const;

private:
    void Drive(RoutineState& state);
    void Kill(RoutineState& state);
    void Finish(RoutineState& state);
    void Compact();
    template <typename Ready>
    void ResumeWhere(Ready ready);

    std::vector<std::unique_ptr<RoutineState>> m_Routines;
    uint32_t m_NextId = 1;
    int m_WalkDepth = 0;
    bool m_NeedsCompact = false;
};

} // namespace platform
