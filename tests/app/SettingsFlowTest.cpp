/*
 * Plays the game as a child run against a temporary folder, taps through the terms and the
 * settings by script, then checks what the save holds. Play writes the script, starts the game and
 * leaves a dump, which TermsShown searches, while WithSave loads the same folder's profile into
 * the test process. Runs that share a TempDir build on each other's save, so their order within a
 * test matters. The engine's static state lives on in this process, so it is reset before and
 * after a profile is loaded here.
 */
#include "platform/core/Application.h"
#include "platform/core/StaticReset.h"
#include "progress/PlayerData.h"
#include "support/RunGame.h"
#include "support/ReadText.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

using game::PlayerData;

namespace
{
// The real game on the start screen, headless; a screen just shown takes presses after 0.3 s.
GameRun Play(const TempDir& dir, const std::string& script, int frames)
{
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the game opens it. A later run in the same folder overwrites the script of the one
    // before.
    std::ofstream(dir.path() + "/script.txt") << script;
    return RunGame("--headless --scene start --stats --frames " + std::to_string(frames) + " --data-dir '" +
                   dir.path() + "' --script '" + dir.path() + "/script.txt' --dump '" + dir.path() +
                   "/dump.json'");
}

// Judges by the dump of the latest Play in this folder, so ask before the next run replaces it.
// The quotes are part of the search, so a longer name that merely contains AcceptButton does not
// match.
bool TermsShown(const TempDir& dir)
{
    return ReadText(dir.path() + "/dump.json").find("\"AcceptButton\"") != std::string::npos;
}

// The profile as the next start reads it, in this process.
template <typename Check> void WithSave(const TempDir& dir, Check check)
{
    // Clears what an earlier test left in the statics. The data path must be set after this and
    // before Create, or the profile would not come from this test's folder.
    platform::StaticReset::RunAll();
    platform::Application::SetPersistentDataPath(dir.path());
    PlayerData::Create();
    check(*PlayerData::instance());
    // Leaves no profile behind for the next test, so check must not keep the reference it was
    // given.
    platform::StaticReset::RunAll();
}
} // namespace

TEST(SettingsFlow, TheTermsShowUntilAcceptedAndRefusingQuitsStoringNothing)
{
    TempDir dir;
    GameRun first = Play(dir, "", 5);
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_TRUE(TermsShown(dir));
    // The first start has already written its save, so these bytes are the baseline that a refusal
    // has to leave untouched.
    const std::string before = ReadText(dir.path() + "/save.bin");

    // The limit of 300 frames lies far beyond the tap at frame 12, so a count below 20 can come
    // only from the game ending itself.
    GameRun refused = Play(dir, "12 tap RefuseButton\n", 300);
    EXPECT_EQ(refused.status, 0) << refused.output;
    EXPECT_LT(StatValue(refused.output, "frames"), 20.0) << "the game quits at once\n" << refused.output;
    EXPECT_EQ(ReadText(dir.path() + "/save.bin"), before) << "refusing stores nothing";

    GameRun again = Play(dir, "12 tap AcceptButton\n", 20);
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_FALSE(TermsShown(dir));
    WithSave(dir, [](PlayerData& data) { EXPECT_TRUE(data.licenceAccepted); });

    GameRun later = Play(dir, "", 5);
    ASSERT_EQ(later.status, 0) << later.output;
    EXPECT_FALSE(TermsShown(dir)) << "accepted once, never shown again";
}

TEST(SettingsFlow, AMutedMusicSliderIsStoredAsSilenceWhenTheSettingsClose)
{
    TempDir dir;
    GameRun run = Play(dir,
                       "12 tap AcceptButton\n"
                       "25 tap SettingsButton\n"
                       "40 slider MusicSlider 0\n"
                       "41 slider SFXSlider 0.75\n"
                       "45 tap CloseSettingsButton\n",
                       60);
    ASSERT_EQ(run.status, 0) << run.output;
    WithSave(dir,
             [](PlayerData& data)
             {
                 // The expected levels fit -80 * (1 - slider): 0 gives -80, 0.75 gives -20, and
                 // the master slider, left alone, stays at 0.
                 EXPECT_EQ(data.musicVolume, -80.0f);
                 EXPECT_EQ(data.masterSFXVolume, -20.0f);
                 EXPECT_EQ(data.masterVolume, 0.0f);
             });
}

TEST(SettingsFlow, DeletingDataKeepsScoresNameTermsTutorialAndVolumes)
{
    TempDir dir;
    ASSERT_EQ(Play(dir,
                   "12 tap AcceptButton\n25 tap SettingsButton\n40 slider MasterSlider 0.5\n"
                   "45 tap CloseSettingsButton\n",
                   60)
                  .status,
              0);
    // A well-played profile.
    platform::StaticReset::RunAll();
    // Create picks up the save that the run above wrote, so the accepted terms and the master
    // level of -40 (slider at 0.5) are still in the profile when Save writes it back with the
    // fields set below.
    platform::Application::SetPersistentDataPath(dir.path());
    PlayerData::Create();
    PlayerData& played = *PlayerData::instance();
    played.coins = 5000;
    played.premium = 40;
    played.characters = {"Rusty Paws", "Raccoon", "Clover"};
    played.usedCharacter = 2;
    played.themes = {"Day", "Night"};
    played.usedTheme = 1;
    played.tutorialDone = true;
    played.previousName = "Mia";
    played.InsertScore(4200, "Mia");
    played.InsertScore(1300, "Tom");
    played.Save();
    // A copy, because the reset on the next line ends the profile it is read from.
    const auto scores = played.highscores;
    platform::StaticReset::RunAll();

    // No tap on AcceptButton here: the terms were accepted in the first run, so the settings
    // button can be reached at once.
    GameRun run = Play(dir, "12 tap SettingsButton\n25 tap DeleteDataButton\n40 tap ConfirmButton\n", 50);
    ASSERT_EQ(run.status, 0) << run.output;
    WithSave(dir,
             [&](PlayerData& data)
             {
                 EXPECT_EQ(data.coins, 0);
                 EXPECT_EQ(data.premium, 0);
                 EXPECT_EQ(data.characters, std::vector<std::string>{"Rusty Paws"});
                 EXPECT_EQ(data.usedCharacter, 0);
                 EXPECT_EQ(data.themes, std::vector<std::string>{"Day"});
                 EXPECT_EQ(data.missions.size(), 2u);
                 // Stops here on a different count, since the loop below indexes both lists by the
                 // size of the saved one.
                 ASSERT_EQ(data.highscores.size(), scores.size());
                 for (size_t i = 0; i < scores.size(); ++i)
                     EXPECT_EQ(data.highscores[i].score, scores[i].score);
                 EXPECT_EQ(data.previousName, "Mia");
                 EXPECT_TRUE(data.licenceAccepted);
                 EXPECT_TRUE(data.tutorialDone);
                 EXPECT_EQ(data.masterVolume, -40.0f);
             });
}
