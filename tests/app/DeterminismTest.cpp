/*
 * Plays the same scripted run twice with one seed and once with another, then compares the printed
 * figures and the object dumps. Play prepares a saved profile and a script in a fresh folder, runs
 * the game on them and gathers the results, so no play can be influenced by what an earlier one
 * saved.
 */
#include "platform/core/Application.h"
#include "platform/core/StaticReset.h"
#include "progress/PlayerData.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace
{
// What one play left behind. The figures start at -1, which a real score or distance would not be.
struct Outcome
{
    int status = -1;
    double score = -1, distance = -1, maxSpeed = -1;
    std::string dump;
};

// A player past the tutorial, so the run is an ordinary one.
void WriteProfile(const std::string& dir)
{
    // The reset clears profile state left in this process by other tests; the one at the end drops
    // the profile made here, leaving the saved file for the game to load.
    platform::StaticReset::RunAll();
    platform::Application::SetPersistentDataPath(dir);
    game::PlayerData::Create();
    game::PlayerData::instance()->tutorialDone = true;
    game::PlayerData::instance()->ftueLevel = 2;
    game::PlayerData::instance()->Save();
    platform::StaticReset::RunAll();
}

// One scripted run from the title screen: into the runner, a few swipes, two minutes of play.
Outcome Play(int seed)
{
    TempDir dir;
    WriteProfile(dir.path());
    std::string script = dir.path() + "/script.txt";
    // The leading number is the frame of the action. The stream is a temporary that closes at the
    // end of the statement, so the script is complete on disk before the game reads it.
    std::ofstream(script) << "12 tap AcceptButton\n25 tap StartButton\n40 tap RunButton\n150 swipe left\n200 swipe up\n260 swipe right\n"
                             "300 swipe right\n340 swipe down\n420 swipe left\n";
    std::string dump = dir.path() + "/dump.json";
    GameRun run = RunGame("--headless --seed " + std::to_string(seed) + " --frames 3600 --stats --data-dir '" +
                          dir.path() + "' --script '" + script + "' --dump '" + dump + "'");
    Outcome outcome;
    outcome.status = run.status;
    outcome.score = StatValue(run.output, "run_score");
    outcome.distance = StatValue(run.output, "run_distance");
    outcome.maxSpeed = StatValue(run.output, "run_max_speed");
    std::ifstream in(dump);
    std::stringstream text;
    text << in.rdbuf();
    outcome.dump = text.str();
    return outcome;
}
} // namespace

TEST(Determinism, TheSameSeedAndScriptGiveTheSameTrackAndScore)
{
    Outcome first = Play(7);
    Outcome again = Play(7);
    Outcome other = Play(8);
    ASSERT_EQ(first.status, 0);
    EXPECT_GT(first.score, 0.0);
    EXPECT_GT(first.maxSpeed, 6.5) << "an ordinary run speeds up; the tutorial's keeps its pace";
    // Compared exactly, without a tolerance, since a repeated run must give the same figures to
    // the last printed digit.
    EXPECT_EQ(first.score, again.score);
    EXPECT_EQ(first.distance, again.distance);
    EXPECT_EQ(first.dump, again.dump) << "the same objects in the same order";
    // This also backs up the comparison above: if no dump had been written, the three would be
    // equally empty and this check would fail.
    EXPECT_NE(first.dump, other.dump) << "another seed builds another track";
}
