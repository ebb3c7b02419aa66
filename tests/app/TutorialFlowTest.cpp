#include "platform/core/Application.h"
#include "platform/core/StaticReset.h"
#include "progress/PlayerData.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

// A first-time player on the autopilot: from the title screen into the tutorial, through its three
// steps and the finish card, back to the loadout and on into ordinary runs.
TEST(TutorialFlow, TheAutopilotPassesTheTutorialFromAFreshStartAndGoesOnToOrdinaryRuns)
{
    TempDir dir;
    GameRun run = RunGame("--headless --bot --scene start --seed 5 --seconds 150 --stats --data-dir '" + dir.path() + "'");
    ASSERT_EQ(run.status, 0) << run.output.substr(0, 2000);
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output.substr(0, 2000);
    EXPECT_GE(StatValue(run.output, "runs"), 2.0) << "the tutorial, then an ordinary run";
    EXPECT_GT(StatValue(run.output, "run_max_speed"), 6.5) << "the last run speeds up, as the tutorial never does";

    platform::StaticReset::RunAll();
    platform::Application::SetPersistentDataPath(dir.path());
    game::PlayerData::Create();
    EXPECT_TRUE(game::PlayerData::instance()->tutorialDone);
    EXPECT_EQ(game::PlayerData::instance()->ftueLevel, 2) << "raised by the start button, then by the first run after";
    platform::StaticReset::RunAll();
}
