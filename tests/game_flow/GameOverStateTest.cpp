/*
 * Plays runs to their end and checks what the game-over screen shows, records and saves. The
 * fixture adds a manager with three states to the track fixture, and the run and game-over states
 * share its one track. PlayToGameOver brings a test to the screen, after which Tap and TypeName
 * work the widgets through input as a player would. The results are read from the profile, and
 * from its file where saving matters.
 */
#include "content/screens/GameOverScreen.h"
#include "content/screens/MissionScreen.h"
#include "game_flow/GameManager.h"
#include "game_flow/GameOverState.h"
#include "game_flow/GameState.h"
#include "game_flow/MenuState.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "progress/Leaderboard.h"
#include "progress/MissionUI.h"
#include "track/RunFixture.h"

using namespace platform;
using namespace game;

namespace
{

class GameOverScreen : public RunFixture
{
protected:
    GameManager* manager = nullptr;
    GameState* run = nullptr;
    GameOverState* over = nullptr;

    void SetUp() override
    {
        RunFixture::SetUp();
        Input::SetScreenSize(540, 960);
        screens::RegisterMissionTemplates();
        PlayerData::instance()->tutorialDone = true;
        // Saved to the file because the manager's start-up reads the profile again, and a flag set
        // only in memory would be lost.
        PlayerData::instance()->Save();
        // Holds start-up back until SetUp ends, when the screen is built and the list of states is
        // filled.
        BuildScope scope;
        GameObject* root = GameObject::Create("GameManager");
        manager = root->AddComponent<GameManager>();
        auto* loadout = GameObject::Create("Loadout", &root->transform())->AddComponent<MenuState>();
        loadout->stateName = "Loadout";
        run = GameObject::Create("Game", &root->transform())->AddComponent<GameState>();
        run->trackManager = track;
        over = GameObject::Create("GameOver", &root->transform())->AddComponent<GameOverState>();
        over->trackManager = track;
        screens::BuildGameOverScreen(*over);
        // The order matters: the first state is the one entered at start-up, so every test begins
        // in the loadout.
        manager->states = {loadout, run, over};
    }

    // Through a lost run (from the loadout, or from a run just started) onto the game-over screen, then
    // past its first moment. earned goes to the profile during the run, as pickups do.
    void PlayToGameOver(int earned = 0)
    {
        // After RunAgainButton the Game state is already on top, and switching to it again would
        // exit and enter the new run once more.
        if (manager->topState()->GetName() != "Game")
            manager->SwitchState("Game");
        // Waits out the countdown. The limit of 200 frames turns a run that never starts into a
        // failed check instead of a hang.
        for (int i = 0; i < 200 && !track->isMoving(); ++i)
            Frames(1);
        ASSERT_TRUE(track->isMoving());
        RunSeconds(1.0f);
        // Changed in memory only, so the coins reach the file only if something later in the run
        // or on the screen saves them.
        PlayerData::instance()->coins += earned;
        controller->SetCurrentLife(0);
        // The run waits two seconds after the last life is lost, and the extra 0.2 s carries it
        // past that point. GameOver then ends the run without a second chance.
        RunSeconds(2.2f);
        run->GameOver();
        ASSERT_EQ(manager->topState()->GetName(), "GameOver");
        RunSeconds(0.5f);
    }

    InputField& nameField() const { return *over->miniLeaderboard->playerEntry->inputName; }

    void Tap(const char* name)
    {
        ASSERT_TRUE(EventSystem::TapWidget(name)) << name;
        Frames(12); // a tap on a popup just shown waits out its 0.3 s guard
    }

    // Types as a player does: focus the field, wipe it with Backspace, type, then Return.
    void TypeName(const std::string& typed)
    {
        Tap("NameField");
        ASSERT_TRUE(nameField().isFocused());
        // Each pass removes one character and gives the field two frames to take the key. The loop
        // relies on the focus checked above, since an unfocused field would never become empty.
        while (!nameField().text().empty())
        {
            Input::PressKey("Backspace");
            Frames(2);
        }
        Input::TypeText(typed);
        Frames(1);
        Input::PressKey("Return");
        Frames(2);
    }
};

TEST_F(GameOverScreen, TheScoreGoesUnderTheNameInTheFieldAndTheNameIsRemembered)
{
    PlayToGameOver();
    EXPECT_EQ(nameField().text(), "Rusty Paws");
    // Read before the tap, while the track still holds the finished run.
    int first = track->score();
    Tap("LoadoutButton");
    ASSERT_EQ(manager->topState()->GetName(), "Loadout");
    ASSERT_FALSE(PlayerData::instance()->highscores.empty());
    EXPECT_EQ(PlayerData::instance()->highscores[0].name, "Rusty Paws");
    EXPECT_EQ(PlayerData::instance()->highscores[0].score, first);

    PlayToGameOver();
    TypeName("Mia");
    Tap("RunAgainButton");
    EXPECT_EQ(PlayerData::instance()->previousName, "Mia");

    PlayToGameOver();
    EXPECT_EQ(nameField().text(), "Mia");
    TypeName("   "); // only spaces is no name
    int third = track->score();
    Tap("LoadoutButton");
    // The blank entry is recorded under the default name, yet the remembered name stays "Mia" and
    // fills the field again after the next run.
    EXPECT_EQ(nameField().text(), "Rusty Paws");
    EXPECT_EQ(PlayerData::instance()->previousName, "Mia");
    // The rank of this score among the earlier ones is not known, so the whole table is searched
    // for the pair of name and score.
    bool recorded = false;
    for (const HighscoreEntry& entry : PlayerData::instance()->highscores)
        recorded |= entry.name == "Rusty Paws" && entry.score == third;
    EXPECT_TRUE(recorded);

    PlayToGameOver();
    EXPECT_EQ(nameField().text(), "Mia");
    // Invisible, control and excess characters never reach the field, so the file holds what it shows.
    TypeName("Zoë\u200B\t😀" + std::string(30, 'x'));
    // The field holds 20 characters, not bytes. The zero-width space and the tab are dropped, Z,
    // o, ë and the emoji make 4, and 16 of the 30 x's fill the rest.
    const std::string shown = "Zoë😀" + std::string(16, 'x');
    EXPECT_EQ(nameField().text(), shown);
    Tap("LoadoutButton");
    PlayerData::Create(); // read back from the file
    EXPECT_EQ(PlayerData::instance()->previousName, shown);
    recorded = false;
    for (const HighscoreEntry& entry : PlayerData::instance()->highscores)
        recorded |= entry.name == shown;
    EXPECT_TRUE(recorded);
}

TEST_F(GameOverScreen, EnteringSavesTheRunsEarnings)
{
    int coins = PlayerData::instance()->coins;
    PlayToGameOver(25);
    PlayerData::Create(); // what the file holds
    EXPECT_EQ(PlayerData::instance()->coins, coins + 25);
}

TEST_F(GameOverScreen, TheMissionListOpensOnlyWhenAMissionIsComplete)
{
    PlayToGameOver();
    EXPECT_FALSE(over->missionPopup->gameObject().activeSelf());
    Tap("RunAgainButton");

    MissionBase& mission = *PlayerData::instance()->missions[0];
    // Completes the mission directly, without playing for it. The first run above is the
    // counterpart, with no mission complete and the list closed.
    mission.progress = mission.max;
    PlayToGameOver();
    EXPECT_TRUE(over->missionPopup->gameObject().activeSelf());
    // The list has its full number of slots even though only one mission is complete.
    EXPECT_EQ(over->missionPopup->missionPlace->transform().childCount(), MissionUI::k_SlotCount);
    int premium = PlayerData::instance()->premium;
    int reward = mission.reward;
    Tap("ClaimButton");
    EXPECT_EQ(PlayerData::instance()->premium, premium + reward);
    Frames(6);
    Tap("CloseMissionsButton");
    EXPECT_FALSE(over->missionPopup->gameObject().activeSelf());
}

TEST_F(GameOverScreen, TheFullTableShowsTheNameAsTypedAndTheShopLeavesTheScoreUnrecorded)
{
    PlayToGameOver();
    TypeName("Mia");
    Tap("FullLeaderboardButton");
    Leaderboard& full = *over->fullLeaderboard;
    ASSERT_TRUE(full.gameObject().activeSelf());
    EXPECT_TRUE(full.playerEntry->gameObject().activeSelf());
    EXPECT_EQ(full.playerEntry->playerName->text, "Mia");
    EXPECT_EQ(full.playerEntry->score->text, std::to_string(track->score()));
    // The run ranks first because the table holds no scores yet. The row shows a score that has
    // not been recorded.
    EXPECT_EQ(full.playerEntry->number->text, "1");
    Tap("CloseLeaderboardButton");
    EXPECT_FALSE(full.gameObject().activeSelf());

    Tap("ShopButton");
    EXPECT_EQ(manager->topState()->GetName(), "GameOver");
    // Opening the shop neither leaves the state nor records anything, so the typed "Mia" is not
    // remembered either.
    EXPECT_TRUE(PlayerData::instance()->highscores.empty());
    EXPECT_EQ(PlayerData::instance()->previousName, "Rusty Paws");
}

TEST_F(GameOverScreen, RunningAgainEndsTheOldTrackFirst)
{
    // Counts the characters alive in the whole world, leaving out templates. If the old track were
    // not ended, the second pass would find 2.
    auto cats = [] {
        int n = 0;
        for (GameObject* object : World::Get().objects())
            n += object->name == "TestCat" && !object->isTemplate() ? 1 : 0;
        return n;
    };
    for (int i = 0; i < 2; ++i)
    {
        PlayToGameOver();
        EXPECT_EQ(cats(), 1) << "run " << i;
        EXPECT_LE(track->segments().size(), static_cast<size_t>(TrackManager::k_DesiredSegmentCount));
        Tap("RunAgainButton");
        EXPECT_FALSE(track->isRerun());
    }
}

} // namespace
