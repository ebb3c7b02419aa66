/*
 * Runs coroutines across frames. Start wraps a routine's root frame in a RoutineState and drives
 * it at once. The awaiters resume nothing themselves: they write into that shared state which
 * frame comes next or what is being waited for, and Drive's loop acts on it. ResumeWhere feeds a
 * waiting routine's innermost frame back to Drive once its wait is over. Finished states stay in
 * m_Routines until the outermost walk has ended, because walks go by index and hold references.
 */
#include "platform/routines/RoutineRunner.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace platform
{

namespace
{
StaticReset s_Reset([] { RoutineRunner::Get().StopAll(); });

// Needs promise().state, which Start sets for a root and NestedAwaiter for a child, both before
// the frame's first resume.
RoutineState& StateOf(Routine::Handle handle) { return *handle.promise().state; }

// Leaves next empty, so Drive's loop ends here and the routine rests until a walk picks up leaf.
void Suspend(Routine::Handle handle, WaitKind kind)
{
    RoutineState& state = StateOf(handle);
    state.leaf = handle;
    state.wait = kind;
    state.waitFrame = Time::frameCount;
}
} // namespace

// The finished frame isn't freed here: a nested one belongs to its caller's awaiter, the root to
// the state.
void Routine::FinalAwaiter::await_suspend(Handle handle) noexcept
{
    RoutineState& state = StateOf(handle);
    if (handle.promise().parent)
        state.next = handle.promise().parent;
    else
        state.done = true;
}

void Routine::promise_type::unhandled_exception() noexcept
{
    // The first error ends Drive's loop, so the calling frames aren't resumed and can't catch it;
    // Drive rethrows it to its own caller.
    if (state && !state->error)
        state->error = std::current_exception();
}

void Routine::NestedAwaiter::await_suspend(Handle caller) noexcept
{
    RoutineState& state = StateOf(caller);
    m_Child.promise().state = &state;
    m_Child.promise().parent = caller;
    // Only noted: control goes back to Drive, which resumes the child. The parent link brings the
    // caller back when the child ends.
    state.next = m_Child;
}

void NextFrame::await_suspend(Routine::Handle handle) const noexcept { Suspend(handle, WaitKind::NEXT_FRAME); }

void WaitForSeconds::await_suspend(Routine::Handle handle) const noexcept
{
    Suspend(handle, WaitKind::SECONDS);
    // At time 10 a wait of 0.5 is over in the first later frame whose time is at least 10.5.
    StateOf(handle).until = Time::time + m_Seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle handle) const noexcept
{
    Suspend(handle, WaitKind::REALTIME_SECONDS);
    StateOf(handle).until = Time::unscaledTime + m_Seconds;
}

void WaitForEndOfFrame::await_suspend(Routine::Handle handle) const noexcept
{
    Suspend(handle, WaitKind::END_OF_FRAME);
}

void WaitUntil::await_suspend(Routine::Handle handle)
{
    Suspend(handle, WaitKind::PREDICATE);
    StateOf(handle).predicate = std::move(m_Predicate);
    // Resumes once the predicate gives true; WaitWhile stores false and shares the same check.
    StateOf(handle).predicateHolds = true;
}

void WaitWhile::await_suspend(Routine::Handle handle)
{
    Suspend(handle, WaitKind::PREDICATE);
    StateOf(handle).predicate = std::move(m_Predicate);
    StateOf(handle).predicateHolds = false;
}

void WaitForOperation::await_suspend(Routine::Handle handle)
{
    Suspend(handle, WaitKind::ASYNC);
    StateOf(handle).operation = std::move(m_Operation);
}

RoutineRunner& RoutineRunner::Get()
{
    static RoutineRunner s_Runner;
    return s_Runner;
}

RoutineRunner::~RoutineRunner()
{
    for (auto& state : m_Routines)
        if (state->root)
            std::exchange(state->root, {}).destroy();
}

Coroutine RoutineRunner::Start(Behaviour& owner, Routine routine)
{
    if (!routine.valid())
        return {};
    auto state = std::make_unique<RoutineState>();
    state->id = m_NextId++;
    state->owner = owner.id();
    state->ownerBehaviour = &owner;
    state->root = routine.Release();
    state->root.promise().state = state.get();
    state->next = state->root;
    RoutineState& started = *state;
    m_Routines.push_back(std::move(state));
    ++owner.m_RoutineCount;
    // Copied out before Drive, which may finish the routine and let Compact free its state.
    Coroutine handle{started.id};
    Drive(started);
    return handle;
}

void RoutineRunner::Drive(RoutineState& state)
{
    ++m_WalkDepth;
    state.running = true;
    // The trampoline: each resume returns here, so a chain of nested routines that finish at once
    // never stacks frames.
    while (state.next && !state.done && !state.killed && !state.error)
    {
        co::coroutine_handle<> frame = std::exchange(state.next, {});
        frame.resume();
    }
    state.running = false;
    // Held here because Compact may free the state before the rethrow.
    std::exception_ptr error = state.error;
    if (state.done || state.killed || error)
        Finish(state);
    --m_WalkDepth;
    if (m_WalkDepth == 0 && m_NeedsCompact)
        Compact();
    if (error)
        std::rethrow_exception(error);
}

void RoutineRunner::Finish(RoutineState& state)
{
    if (state.root)
    {
        // Freeing the root frees the chain: each nested frame lives in its caller's awaiter.
        Routine::Handle root = std::exchange(state.root, {});
        root.destroy();
    }
    // The pointer is followed only if the owner's id still finds an object.
    if (state.ownerBehaviour && Object::Find(state.owner))
        --state.ownerBehaviour->m_RoutineCount;
    state.ownerBehaviour = nullptr;
    state.done = true;
    state.wait = WaitKind::NONE;
    state.predicate = nullptr;
    state.operation.reset();
    m_NeedsCompact = true;
}

void RoutineRunner::Kill(RoutineState& state)
{
    if (state.done)
        return;
    if (state.running)
    {
        // It is on the stack right now; the trampoline frees it when it next suspends.
        state.killed = true;
        return;
    }
    Finish(state);
}

void RoutineRunner::Stop(Coroutine routine)
{
    for (auto& state : m_Routines)
        if (state->id == routine.id)
        {
            Kill(*state);
            break;
        }
    if (m_WalkDepth == 0 && m_NeedsCompact)
        Compact();
}

void RoutineRunner::StopAllOf(Behaviour& owner)
{
    if (owner.m_RoutineCount == 0)
        return;
    ObjectId id = owner.id();
    // By index, since destroying a frame runs its locals' destructors, and a routine started there
    // would grow the list.
    for (size_t i = 0; i < m_Routines.size(); ++i)
        if (m_Routines[i]->owner == id)
            Kill(*m_Routines[i]);
    if (m_WalkDepth == 0 && m_NeedsCompact)
        Compact();
}

void RoutineRunner::StopAll()
{
    for (size_t i = 0; i < m_Routines.size(); ++i)
        Kill(*m_Routines[i]);
    // Inside a walk the entries must stay in place, so neither the list nor the numbering is
    // touched.
    if (m_WalkDepth == 0)
    {
        Compact();
        m_NextId = 1;
    }
}

void RoutineRunner::Compact()
{
    m_Routines.erase(std::remove_if(m_Routines.begin(), m_Routines.end(),
                                    [](const auto& state) { return state->done && !state->running; }),
                     m_Routines.end());
    m_NeedsCompact = false;
}

template <typename Ready>
void RoutineRunner::ResumeWhere(Ready ready)
{
    ++m_WalkDepth;
    // Routines started during the walk wait for a later phase.
    size_t count = m_Routines.size();
    for (size_t i = 0; i < count; ++i)
    {
        RoutineState& state = *m_Routines[i];
        if (state.done || state.running || state.wait == WaitKind::NONE || !ready(state))
            continue;
        state.wait = WaitKind::NONE;
        state.predicate = nullptr;
        state.operation.reset();
        // The innermost frame goes on, not the root; its callers follow through their parent
        // links.
        state.next = state.leaf;
        Drive(state);
    }
    --m_WalkDepth;
    if (m_WalkDepth == 0 && m_NeedsCompact)
        Compact();
}

void RoutineRunner::ResumeFrameWaits()
{
    int frame = Time::frameCount;
    ResumeWhere([frame](RoutineState& state) {
        // A wait begun in frame 10 is first checked in frame 11, so even zero seconds last until a
        // later frame.
        if (state.waitFrame >= frame)
            return false;
        switch (state.wait)
        {
        case WaitKind::NEXT_FRAME:
            return true;
        case WaitKind::SECONDS:
            return Time::time >= state.until;
        case WaitKind::REALTIME_SECONDS:
            return Time::unscaledTime >= state.until;
        case WaitKind::PREDICATE:
            return state.predicate() == state.predicateHolds;
        case WaitKind::ASYNC:
            return !state.operation || state.operation->isDone();
        default:
            return false;
        }
    });
}

void RoutineRunner::ResumeEndOfFrame()
{
    // Without a frame check, a wait begun earlier in this frame ends in this same frame. A routine
    // that waits again during the walk is already passed and stays for the next call.
    ResumeWhere([](RoutineState& state) { return state.wait == WaitKind::END_OF_FRAME; });
}

size_t RoutineRunner::runningCount() const
{
    // Finished entries can linger until Compact, so the list's size may be too high.
    return static_cast<size_t>(
        std::count_if(m_Routines.begin(), m_Routines.end(), [](const auto& state) { return !state->done; }));
}

} // namespace platform
