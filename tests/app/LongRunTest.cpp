#include "bot/TopSpeedRun.h"
#include "platform/app/AllocationCounter.h"
#include "platform/app/Frame.h"
#include "platform/core/Object.h"
#include "platform/core/StaticReset.h"
#include "support/TempDir.h"
#include "track/TrackManager.h"

#include <gtest/gtest.h>

namespace
{
constexpr float k_FrameTime = 1.0f / 30.0f;

void RunFor(float seconds)
{
    for (int frame = 0; frame < static_cast<int>(seconds / k_FrameTime); ++frame)
        platform::RunFrame(k_FrameTime);
}
} // namespace

// Once a run is under way, its frames take nothing from the heap: segments, obstacles, pickups and
// their routines come and go on recycled memory.
TEST(LongRun, ARunUnderWayAllocatesNothing)
{
    if (!platform::AllocationCounter::enabled())
        GTEST_SKIP() << "sanitizer builds allocate through their own heap and do not count";
    TempDir dir;
    ASSERT_TRUE(game::StartTopSpeedRun(dir.path(), 3, 30.0f));
    uint64_t before = platform::AllocationCounter::Count();
    RunFor(60.0f);
    EXPECT_EQ(platform::AllocationCounter::Count() - before, 0u) << "heap allocations in a minute at top speed";
    platform::StaticReset::RunAll();
}

// However the bends follow one another, passed segments keep being removed: the world does not
// fill up over a long run.
TEST(LongRun, TenMinutesAtTopSpeedKeepTheWorldTheSameSize)
{
    TempDir dir;
    ASSERT_TRUE(game::StartTopSpeedRun(dir.path(), 3, 60.0f));
    size_t early = platform::Object::LiveCount();
    RunFor(540.0f);
    game::TrackManager* track = game::TrackManager::instance();
    ASSERT_NE(track, nullptr);
    EXPECT_LE(track->pastSegments().size(), 4u);
    EXPECT_LT(platform::Object::LiveCount(), early + early / 4) << "objects alive after one minute: " << early;
    platform::StaticReset::RunAll();
}
