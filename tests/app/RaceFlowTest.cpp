#include "support/RunGame.h"
#include "support/ReadText.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace
{
struct RaceRun
{
    GameRun run;
    std::string scenes; // the dump's scene list at exit
    std::string dump;
};

RaceRun PlayRace(const TempDir& dir, const std::string& arguments, const std::string& script = "")
{
    std::string scriptArgument;
    if (!script.empty())
    {
        std::ofstream(dir.path() + "/script.txt") << script;
        scriptArgument = " --script '" + dir.path() + "/script.txt'";
    }
    RaceRun race;
    std::string dump = dir.path() + "/dump.json";
    race.run = RunGame("--headless --data-dir '" + dir.path() + "' --dump '" + dump + "' " + arguments + scriptArgument);
    race.dump = ReadText(dump);
    size_t at = race.dump.find("\"scenes\": [");
    if (at != std::string::npos)
        race.scenes = race.dump.substr(at + 11, race.dump.find(']', at) - at - 11);
    return race;
}
} // namespace

// From the title: into the race, the stick pushed forward and held. The robot catches the player in its
// first inspection (a count is about four seconds), and the lose screen follows the interstitial.
TEST(RaceFlow, HoldingTheStickForwardLosesAtTheFirstInspection)
{
    TempDir dir;
    RaceRun race = PlayRace(dir, "--frames 240", "12 tap AcceptButton\n30 tap RaceButton\n55 tap PlayRaceButton\n75 stick 0 1\n");
    ASSERT_EQ(race.run.status, 0) << race.run.output;
    EXPECT_EQ(race.scenes, "\"losemenu\"") << race.run.output;
    size_t died = race.run.output.find("Player has died!");
    size_t opened = race.run.output.find("HandleAdOpened event received");
    ASSERT_NE(died, std::string::npos) << race.run.output;
    ASSERT_NE(opened, std::string::npos) << race.run.output;
    EXPECT_LT(died, opened);
    EXPECT_NE(race.dump.find("\"name\": \"AdInterstitial\""), std::string::npos); // the ad covers the result
    EXPECT_EQ(race.run.output.find("[error]"), std::string::npos) << race.run.output;
}

TEST(RaceFlow, StandingStillUntilTheClockRunsOutEndsInTimeOver)
{
    TempDir dir;
    RaceRun before = PlayRace(dir, "--scene SampleScene2 --seconds 59.5");
    EXPECT_EQ(before.scenes, "\"SampleScene2\"") << before.run.output;
    EXPECT_NE(before.dump.find("\"text\": \"00:00\""), std::string::npos);
    RaceRun after = PlayRace(dir, "--scene SampleScene2 --seconds 60.5");
    ASSERT_EQ(after.run.status, 0) << after.run.output;
    EXPECT_EQ(after.scenes, "\"timeoverr\"") << after.run.output;
    EXPECT_EQ(after.run.output.find("Player has died!"), std::string::npos);
}

// The autopilot runs on the counts and stands through the inspections, and wins whatever the seed.
TEST(RaceFlow, TheAutopilotWinsTheRace)
{
    for (int seed = 1; seed <= 5; ++seed)
    {
        TempDir dir;
        RaceRun race = PlayRace(dir, "--bot --seed " + std::to_string(seed) + " --scene SampleSceneMainScreen --seconds 45");
        ASSERT_EQ(race.run.status, 0) << race.run.output;
        EXPECT_NE(race.run.output.find("Player has won!"), std::string::npos) << "seed " << seed << race.run.output;
        EXPECT_EQ(race.run.output.find("Player has died!"), std::string::npos) << "seed " << seed;
        // It closed the interstitial like a player and looks at the win screen.
        EXPECT_NE(race.run.output.find("HandleAdClosed event received"), std::string::npos) << "seed " << seed;
        EXPECT_EQ(race.scenes, "\"winmenu\"") << "seed " << seed;
    }
}

TEST(RaceFlow, AStickBeyondFullDeflectionIsAScriptError)
{
    TempDir dir;
    RaceRun race = PlayRace(dir, "--scene SampleScene2 --frames 10", "5 stick 0 1.5\n");
    EXPECT_EQ(race.run.status, 3) << race.run.output;
    EXPECT_NE(race.run.output.find("a stick takes two numbers from -1 to 1"), std::string::npos) << race.run.output;
}
