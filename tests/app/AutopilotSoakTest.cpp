#include "support/RunGame.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

// Ten minutes of the autopilot playing headless: no error, and long runs. (Its way through the screens
// between runs is tested where it plays blind, in AutopilotFlowTest.)
TEST(AutopilotSoak, TenMinutesOfPlayWithoutErrorsAndLongRuns)
{
#if defined(FISHBONE_SANITIZED)
    GTEST_SKIP() << "a ten-minute soak is for the optimised build; the sanitizers check the same paths in shorter tests";
#endif
    TempDir dir;
    GameRun run = RunGame("--headless --bot --scene main --seed 3 --seconds 600 --stats --data-dir '" + dir.path() + "'");
    ASSERT_EQ(run.status, 0) << run.output.substr(0, 2000);
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output.substr(0, 2000);
    EXPECT_GE(StatValue(run.output, "runs"), 1.0);
    EXPECT_GT(StatValue(run.output, "distance_total"), 0.0);
    EXPECT_GE(StatValue(run.output, "lives_lost"), 0.0);
    EXPECT_GE(StatValue(run.output, "run_distance_mean"), 2000.0) << run.output;
    EXPECT_GE(StatValue(run.output, "run_max_speed"), 11.99) << "the last run reached top speed";
}
