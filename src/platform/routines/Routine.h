#pragma once
#include "platform/core/Recycled.h"

#include "platform/core/Coroutine.h"
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace platform
{

struct RoutineState;

// Something a routine can wait for that finishes on a later frame (asset loads, scene unloads).
class AsyncOperation
{
public:
    virtual ~AsyncOperation() = default;
    virtual bool isDone() const = 0;
};

// A resumable routine: a C++20 coroutine started on a behaviour with StartCoroutine. It runs at once
// up to its first wait, then resumes from the engine's frame phases.
class Routine
{
public:
    struct promise_type;
    using Handle = co::coroutine_handle<promise_type>;

    // Chosen by the runner when the routine (or its caller's chain) finishes.
    struct FinalAwaiter
    {
        FinalAwaiter() noexcept {}
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle handle) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type
    {
        RoutineState* state = nullptr;
        co::coroutine_handle<> parent;

        static void* operator new(std::size_t size) { return RecycledAllocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { RecycledFree(frame, size); }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

    // Waiting on a nested routine: it starts at once and the caller resumes when it has finished.
    struct NestedAwaiter
    {
        explicit NestedAwaiter(Handle child) noexcept : m_Child(child) {}
        NestedAwaiter(NestedAwaiter&& other) noexcept : m_Child(std::exchange(other.m_Child, {})) {}
        NestedAwaiter(const NestedAwaiter&) = delete;
        ~NestedAwaiter()
        {
            if (m_Child)
                m_Child.destroy();
        }
        bool await_ready() const noexcept { return !m_Child; }
        void await_suspend(Handle caller) noexcept;
        void await_resume() const noexcept {}

    private:
        Handle m_Child;
    };

    Routine() = default;
    explicit Routine(Handle handle) noexcept : m_Handle(handle) {}
    Routine(Routine&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other)
        {
            if (m_Handle)
                m_Handle.destroy();
            m_Handle = std::exchange(other.m_Handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine()
    {
        if (m_Handle)
            m_Handle.destroy();
    }

    bool valid() const { return static_cast<bool>(m_Handle); }
    Handle Release() { return std::exchange(m_Handle, {}); }
    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter(Release()); }

private:
    Handle m_Handle;
};

// The handle StartCoroutine returns, for StopCoroutine.
struct Coroutine
{
    uint32_t id = 0;
    bool valid() const { return id != 0; }
};

enum class WaitKind
{
    NONE,
    NEXT_FRAME,
    SECONDS,
    REALTIME_SECONDS,
    END_OF_FRAME,
    PREDICATE,
    ASYNC,
};

// Suspends until the next frame's routine phase.
struct NextFrame
{
    NextFrame() noexcept {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

// Suspends for game seconds: scaled by the time scale, so nothing passes while it is 0.
struct WaitForSeconds
{
    explicit WaitForSeconds(float seconds) noexcept : m_Seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept;
    void await_resume() const noexcept {}

private:
    float m_Seconds;
};

// Suspends for real seconds, whatever the time scale.
struct WaitForSecondsRealtime
{
    explicit WaitForSecondsRealtime(float seconds) noexcept : m_Seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept;
    void await_resume() const noexcept {}

private:
    float m_Seconds;
};

// Suspends until the end of this frame, after rendering.
struct WaitForEndOfFrame
{
    WaitForEndOfFrame() noexcept {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

// Suspends until the predicate holds (checked at once, then once a frame).
struct WaitUntil
{
    explicit WaitUntil(std::function<bool()> predicate) : m_Predicate(std::move(predicate)) {}
    bool await_ready() const { return m_Predicate(); }
    void await_suspend(Routine::Handle handle);
    void await_resume() const noexcept {}

private:
    std::function<bool()> m_Predicate;
};

// Suspends while the predicate holds.
struct WaitWhile
{
    explicit WaitWhile(std::function<bool()> predicate) : m_Predicate(std::move(predicate)) {}
    bool await_ready() const { return !m_Predicate(); }
    void await_suspend(Routine::Handle handle);
    void await_resume() const noexcept {}

private:
    std::function<bool()> m_Predicate;
};

// Suspends until an asynchronous operation has finished.
struct WaitForOperation
{
    explicit WaitForOperation(std::shared_ptr<AsyncOperation> operation) : m_Operation(std::move(operation)) {}
    bool await_ready() const { return !m_Operation || m_Operation->isDone(); }
    void await_suspend(Routine::Handle handle);
    void await_resume() const noexcept {}

private:
    std::shared_ptr<AsyncOperation> m_Operation;
};

} // namespace platform
