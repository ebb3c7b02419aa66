#include "platform/core/Application.h"
#include "platform/core/StaticReset.h"
#include "progress/PlayerData.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

using game::PlayerData;

namespace
{
void WithProfile(const std::string& folder, const std::function<void(PlayerData&)>& use)
{
    platform::StaticReset::RunAll();
    platform::Application::SetPersistentDataPath(folder);
    PlayerData::Create();
    use(*PlayerData::instance());
    platform::StaticReset::RunAll();
}

// Plays the script from the title on the profile in the folder.
GameRun PlayScript(const std::string& folder, const std::string& lines, const std::string& length)
{
    std::string script = folder + "/script.txt";
    std::ofstream(script) << lines;
    return RunGame("--headless --scene start " + length + " --stats --data-dir '" + folder + "' --script '" +
                   script + "'");
}
} // namespace

// A player with savings goes from the title to the shop, buys Raccoon, picks it, runs, loses the run,
// enters a name on the game over and goes back to the loadout; the save file keeps all of it.
TEST(MenuFlow, BuyPickRunAndSignTheScore)
{
    TempDir dir;
    WithProfile(dir.path(), [](PlayerData& data) {
        data.coins = 3000;
        data.premium = 12;
        data.tutorialDone = true;
        data.licenceAccepted = true;
        data.ftueLevel = 2;
        ASSERT_TRUE(data.Save());
    });
    GameRun run = PlayScript(dir.path(),
                             "1 wait StartButton\n"
                             "5 tap StartButton\n"
                             "6 wait ShopButton\n"
                             "10 tap ShopButton\n"
                             "11 wait CharactersTab\n"
                             "15 tap CharactersTab\n"
                             "16 wait Raccoon/BuyButton\n"
                             "20 tap Raccoon/BuyButton\n"
                             "21 wait CloseShopButton\n"
                             "25 tap CloseShopButton\n"
                             "26 wait CharacterNext\n"
                             "30 tap CharacterNext\n"
                             "31 wait RunButton\n"
                             "40 tap RunButton\n"
                             // No steering: the runner meets every obstacle and declines the second chance.
                             "41 wait GameOver\n"
                             "45 tap GameOver\n"
                             "46 wait NameField\n"
                             "50 tap NameField\n"
                             // The field holds the last name used ("Rusty Paws"): clear it first.
                             "52 key Backspace\n54 key Backspace\n56 key Backspace\n58 key Backspace\n"
                             "60 key Backspace\n62 key Backspace\n64 key Backspace\n66 key Backspace\n"
                             "68 key Backspace\n70 key Backspace\n"
                             "72 type Tabby Jo\n"
                             "90 tap LoadoutButton\n"
                             "91 wait RunButton\n",
                             "--seconds 200");
    ASSERT_EQ(run.status, 0) << run.output;
    double picked = StatValue(run.output, "run_coins");
    double gems = StatValue(run.output, "run_premium");
    ASSERT_GE(picked, 0.0) << run.output;
    ASSERT_GE(gems, 0.0) << run.output;
    EXPECT_EQ(StatValue(run.output, "runs"), 1.0);

    WithProfile(dir.path(), [picked, gems](PlayerData& data) {
        EXPECT_EQ(data.characters, (std::vector<std::string>{"Rusty Paws", "Raccoon"}));
        EXPECT_EQ(data.usedCharacter, 1);
        EXPECT_EQ(data.coins, 3000 - 2500 + static_cast<int>(picked));
        EXPECT_EQ(data.premium, 12 - 10 + static_cast<int>(gems));
        auto signed_ = std::find_if(data.highscores.begin(), data.highscores.end(),
                                    [](const game::HighscoreEntry& e) { return e.name == "Tabby Jo"; });
        ASSERT_NE(signed_, data.highscores.end());
        EXPECT_GT(signed_->score, 0);
    });
}

// The phone's back button (Escape) closes the topmost screen only, and on the title leaves the game.
TEST(MenuFlow, BackClosesTheTopmostScreenAndLeavesFromTheTitle)
{
    TempDir dir;
    WithProfile(dir.path(), [](PlayerData& data) {
        data.tutorialDone = true;
        data.licenceAccepted = true;
        ASSERT_TRUE(data.Save());
    });
    // Each wait after a back needs the screen below uncovered: the popup closed and the game still runs.
    GameRun menus = PlayScript(dir.path(),
                               "1 wait SettingsButton\n"
                               "5 tap SettingsButton\n"
                               "6 wait CloseSettingsButton\n"
                               "10 key Escape\n"
                               "11 wait StartButton\n"
                               "15 tap StartButton\n"
                               "16 wait ShopButton\n"
                               "20 tap ShopButton\n"
                               "21 wait CloseShopButton\n"
                               "25 key Escape\n"
                               "26 wait RunButton\n",
                               "--frames 600");
    ASSERT_EQ(menus.status, 0) << menus.output;
    EXPECT_EQ(StatValue(menus.output, "frames"), 600.0) << "back in a popup must not leave the game";

    GameRun title = PlayScript(dir.path(), "1 wait StartButton\n5 key Escape\n", "--frames 600");
    ASSERT_EQ(title.status, 0) << title.output;
    EXPECT_LT(StatValue(title.output, "frames"), 60.0);
}
