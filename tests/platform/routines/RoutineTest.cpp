/*
 * Checks when routines run, resume and are destroyed, by starting them on a Host component and
 * stepping the engine with Frames(). The sample routines report how far they got by writing
 * through reference parameters, so a routine must not resume once the test variables it refers to
 * are gone. Guard objects inside the routines show whether a suspended routine's frame was really
 * freed.
 */
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/routines/Routine.h"
#include "platform/routines/RoutineRunner.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace
{
class Host : public Behaviour
{
};

// Counts live instances so a test can see that a frame's locals were destroyed.
struct Guard
{
    static inline int live = 0;
    Guard() { ++live; }
    ~Guard() { --live; }
    // A copy would skip the increment but still decrement on destruction, and the count would
    // drift.
    Guard(const Guard&) = delete;
};

class Routines : public EngineFixture
{
protected:
    Host* host = nullptr;
    void SetUp() override
    {
        EngineFixture::SetUp();
        // The counter is static, so a value left by one test would carry into the next.
        Guard::live = 0;
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
};

Routine Steps(int& progress)
{
    progress = 1;
    co_await NextFrame();
    progress = 2;
    co_await NextFrame();
    progress = 3;
}

Routine WaitGameSeconds(float seconds, bool& done)
{
    co_await WaitForSeconds(seconds);
    done = true;
}

Routine Inner(int& reached)
{
    Guard guard;
    reached = 1;
    // Long enough to stay suspended unless a test raises the time scale.
    co_await WaitForSeconds(100.0f);
    reached = 2;
}

Routine Outer(int& reached)
{
    Guard guard;
    co_await Inner(reached);
    reached = 3;
}

Routine Nothing() { co_return; }

// Nothing() finishes without suspending, so the whole loop runs inside StartCoroutine. If each
// finished routine resumed its caller through a nested call, the stack would deepen with every
// pass.
Routine ManyNested(int& count)
{
    for (int i = 0; i < 100000; ++i)
    {
        co_await Nothing();
        ++count;
    }
}
} // namespace

TEST_F(Routines, FirstStepRunsInsideStartAndLaterStepsOncePerFrame)
{
    int progress = 0;
    host->StartCoroutine(Steps(progress));
    EXPECT_EQ(progress, 1);
    Frames(1);
    EXPECT_EQ(progress, 2);
    Frames(1);
    EXPECT_EQ(progress, 3);
    EXPECT_EQ(RoutineRunner::Get().runningCount(), 0u);
}

TEST_F(Routines, GameSecondsFollowTheTimeScale)
{
    struct Case
    {
        float scale;
        // The counts avoid the exact deadline, so rounding cannot decide a case: at scale 0.5, 31
        // frames make about 0.52 game seconds and 61 about 1.02.
        int framesAt30;
        bool done;
    };
    // One second of waiting at 30 frames a second.
    const Case cases[] = {{1.0f, 29, false}, {1.0f, 31, true}, {0.5f, 31, false}, {0.5f, 61, true}, {0.0f, 300, false}};
    for (const Case& c : cases)
    {
        StaticReset::RunAll();
        host = GameObject::Create("Host")->AddComponent<Host>();
        Time::timeScale = c.scale;
        bool done = false;
        host->StartCoroutine(WaitGameSeconds(1.0f, done));
        Frames(c.framesAt30);
        EXPECT_EQ(done, c.done) << "scale " << c.scale << ", " << c.framesAt30 << " frames";
    }
}

TEST_F(Routines, DeactivatingTheObjectEndsNestedRoutinesAndFreesTheirFrames)
{
    int reached = 0;
    host->StartCoroutine(Outer(reached));
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(Guard::live, 2);
    Frames(3);
    host->gameObject().SetActive(false);
    // Checked with no frame in between: deactivating must free both Outer's and Inner's frames at
    // once.
    EXPECT_EQ(Guard::live, 0);
    EXPECT_EQ(host->runningRoutineCount(), 0);
    host->gameObject().SetActive(true);
    Time::timeScale = 100.0f;
    // At 30 frames a second this makes 200 game seconds, well past Inner's wait of 100, so a
    // surviving routine would show itself.
    Frames(60);
    EXPECT_EQ(reached, 1) << "an ended routine never resumes";
}

TEST_F(Routines, DestroyingTheObjectEndsItsRoutines)
{
    int reached = 0;
    host->StartCoroutine(Outer(reached));
    Destroy(&host->gameObject());
    Frames(1);
    EXPECT_EQ(Guard::live, 0);
    EXPECT_EQ(RoutineRunner::Get().runningCount(), 0u);
}

TEST_F(Routines, NestedRoutineResumesItsCallerAndStopCoroutineEndsIt)
{
    int reached = 0;
    host->StartCoroutine(Outer(reached));
    Time::timeScale = 1000.0f;
    // Each frame is about 33 game seconds, so five outlast Inner's wait. Inner then sets 2, and
    // Outer, resumed, sets 3.
    Frames(5);
    EXPECT_EQ(reached, 3);

    int progress = 0;
    Coroutine handle = host->StartCoroutine(Steps(progress));
    host->StopCoroutine(handle);
    Frames(3);
    EXPECT_EQ(progress, 1);
}

TEST_F(Routines, ChainsOfImmediatelyFinishingRoutinesDoNotGrowTheStack)
{
    int count = 0;
    host->StartCoroutine(ManyNested(count));
    EXPECT_EQ(count, 100000);
}

TEST_F(Routines, EndOfFrameResumesInTheSameFrameAndPredicatesOncePerFrame)
{
    int stage = 0;
    bool flag = false;
    // State comes in as parameters because a lambda's captures live in the closure object, not in
    // the coroutine's frame.
    auto routine = [](int& s, bool& f) -> Routine {
        co_await WaitForEndOfFrame();
        s = 1;
        co_await WaitUntil([&f] { return f; });
        s = 2;
    };
    host->StartCoroutine(routine(stage, flag));
    EXPECT_EQ(stage, 0);
    Frames(1);
    EXPECT_EQ(stage, 1);
    Frames(2);
    EXPECT_EQ(stage, 1);
    flag = true;
    Frames(1);
    EXPECT_EQ(stage, 2);
}

TEST_F(Routines, ARoutineMayDeactivateItsOwnObject)
{
    auto routine = [](Host* h, int& after) -> Routine {
        Guard guard;
        // A coroutine may only be destroyed while suspended, so its frame has to last until the
        // co_await below.
        h->gameObject().SetActive(false);
        after = 1; // runs on to its next wait, then ends
        co_await NextFrame();
        after = 2;
    };
    int after = 0;
    host->StartCoroutine(routine(host, after));
    Frames(2);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(Guard::live, 0);
}

TEST_F(Routines, StartOnInactiveObjectIsRefusedWithAnError)
{
    host->gameObject().SetActive(false);
    int progress = 0;
    EXPECT_FALSE(host->StartCoroutine(Steps(progress)).valid());
    // Calling Steps() only creates the routine; its first step runs when a start is accepted.
    EXPECT_EQ(progress, 0);
    EXPECT_EQ(Log::Count(LogLevel::ERROR), 1);
}
