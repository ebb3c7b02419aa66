/*
 * Plays the game headless from the title through the loadout in a chosen run mode, then checks the
 * printed figures, the dump and the saved profile. Each run gets its own temporary folder holding
 * the profile, the tap script and the dump. The profile must be written before the game starts,
 * since the game reads it from that folder. The number of ModeNext presses picks the mode: one
 * gives the weekly track, two give one life.
 */
#include "game_flow/SeededRun.h"
#include "platform/core/Application.h"
#include "platform/core/StaticReset.h"
#include "progress/PlayerData.h"
#include "support/RunGame.h"
#include "support/ReadText.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace
{
// A player past the tutorial, with one score in the table.
void WriteProfile(const std::string& dir)
{
    platform::StaticReset::RunAll();
    platform::Application::SetPersistentDataPath(dir);
    game::PlayerData::Create();
    game::PlayerData& data = *game::PlayerData::instance();
    data.tutorialDone = true;
    data.ftueLevel = 2;
    data.highscores = {{"Tess", 120}};
    data.Save();
    platform::StaticReset::RunAll();
}

// From the title screen into the loadout, the mode picked with presses of ModeNext, then Run.
GameRun PlayMode(const std::string& dir, int modeNext, int frames, const std::string& extra = "")
{
    std::ofstream script(dir + "/script.txt");
    // A fresh folder shows the terms first.
    script << "12 tap AcceptButton\n25 tap StartButton\n";
    // Presses land at 50, 60 and so on, so two end at 60. A sixth would fall on 100, together with
    // the Run tap.
    for (int i = 0; i < modeNext; ++i)
        script << 50 + 10 * i << " tap ModeNext\n";
    script << "100 tap RunButton\n";
    // Closing flushes the script to disk before the game opens it.
    script.close();
    return RunGame("--headless --frames " + std::to_string(frames) + " --stats --scene start --data-dir '" + dir +
                   "' --script '" + dir + "/script.txt' --dump '" + dir + "/dump.json' " + extra);
}

// The track's segments in the dump, in track order (they are the scene's "Day..." roots).
std::string SegmentNames(const std::string& dump)
{
    std::string names;
    const std::string key = "\"path\": \"Day";
    for (size_t at = dump.find(key); at != std::string::npos; at = dump.find(key, at + 1))
    {
        // Steps back over the three letters of "Day", so the name keeps its prefix.
        size_t start = at + key.size() - 3;
        std::string path = dump.substr(start, dump.find('"', start) - start);
        // A slash marks an object below a segment; only roots count. Each name ends in a space,
        // which lets a caller count segments by counting spaces.
        if (path.find('/') == std::string::npos)
            names += path + " ";
    }
    return names;
}
} // namespace

TEST(RunModes, OneLifeEndsAtTheFirstHitBackInTheLoadoutWithTheTableUnchanged)
{
    TempDir dir;
    WriteProfile(dir.path());
    GameRun run = PlayMode(dir.path(), 2, 30 * 60);
    ASSERT_EQ(run.status, 0) << run.output.substr(0, 2000);
    EXPECT_EQ(StatValue(run.output, "lives_lost"), 1.0) << "nobody steers: the first obstacle ends it";
    EXPECT_GT(StatValue(run.output, "run_score"), 0.0);
    std::string dump = ReadText(dir.path() + "/dump.json");
    EXPECT_NE(dump.find("\"topState\": \"Loadout\""), std::string::npos) << "no second chance, no game-over screen";
    EXPECT_NE(dump.find("\"text\": \"One life\""), std::string::npos) << "the choice stays";

    platform::Application::SetPersistentDataPath(dir.path());
    game::PlayerData::Create();
    const auto& table = game::PlayerData::instance()->highscores;
    // Stops the test here if the table is empty, before the first entry is read.
    ASSERT_EQ(table.size(), 1u) << "the run's score is not entered";
    EXPECT_EQ(table[0].name, "Tess");
    EXPECT_EQ(table[0].score, 120);
    platform::StaticReset::RunAll();
}

TEST(RunModes, TheWeeklyTrackIsTheSameOnTheSameDateAndAnotherForAnotherWeek)
{
    // Runs 0 and 1 take the date's track, run 2 the given seed. The division drops the remainder:
    // day 100 gives 14 + 1 = 15.
    std::string tracks[3];
    // Another week's seed: a fixed seed stands for the date's.
    std::string otherWeek = "--seed " + std::to_string(game::SeededRun::LocalDayOfYear() / 7 + 1);
    for (int i = 0; i < 3; ++i)
    {
        TempDir dir;
        WriteProfile(dir.path());
        GameRun run = PlayMode(dir.path(), 1, 30 * 20, i == 2 ? otherWeek : "");
        ASSERT_EQ(run.status, 0) << run.output.substr(0, 2000);
        std::string dump = ReadText(dir.path() + "/dump.json");
        EXPECT_NE(dump.find("\"text\": \"Weekly track\""), std::string::npos) << "the run screen names the mode";
        tracks[i] = SegmentNames(dump);
    }
    // Without a minimum length, two empty lists would pass as equal tracks.
    EXPECT_GE(std::count(tracks[0].begin(), tracks[0].end(), ' '), 8) << tracks[0];
    EXPECT_EQ(tracks[0], tracks[1]);
    EXPECT_NE(tracks[0], tracks[2]);
}
