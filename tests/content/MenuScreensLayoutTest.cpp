/*
 * Builds the game-over state once with the longest names and scores, then shows its card, full
 * leaderboard and mission popup in turn at three portrait sizes. Each one is closed before the
 * next opens, so a check measures a single screen.
 */
#include "content/screens/GameOverScreen.h"
#include "content/screens/MissionScreen.h"
#include "game_flow/GameOverState.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "progress/Leaderboard.h"
#include "progress/MissionUI.h"
#include "progress/PlayerData.h"
#include "support/EngineFixture.h"
#include "support/ScreenLayout.h"
#include "support/TempDir.h"

#include <string>
#include <vector>

using namespace platform;
using namespace game;

namespace
{

// The game-over card, the full table and the mission list, each alone on screen as a player sees it,
// at a phone's, a tall phone's and a tablet's size.
class MenuScreensLayout : public EngineFixture
{
protected:
    TempDir dir;
    GameOverState* state = nullptr;

    void SetUp() override
    {
        EngineFixture::SetUp();
        // Set before the player data is created, so that whatever it keeps under this path lands
        // in the temporary folder.
        Application::SetPersistentDataPath(dir.path());
        screens::RegisterMissionTemplates();
        PlayerData::Create();
        PlayerData& data = *PlayerData::instance();
        for (int i = 0; i < 10; ++i)
            data.highscores.push_back({"WWWWWWWWWWWWWWWWWWWW", 99999999 - i});
        // Puts one mission at its goal, so the list is measured with a finished entry in it.
        data.missions[0]->progress = data.missions[0]->max;
        // Lives until SetUp returns, so it spans both the creation of the state and the building
        // of its screen.
        BuildScope scope;
        state = GameObject::Create("GameOver")->AddComponent<GameOverState>();
        screens::BuildGameOverScreen(*state);
    }
};

TEST_F(MenuScreensLayout, NothingIsCutOffOrOverlappingOnPhonesAndTablets)
{
    const int sizes[][2] = {{540, 960}, {720, 1600}, {768, 1024}};
    for (const auto& size : sizes)
    {
        Input::SetScreenSize(size[0], size[1]);

        state->canvas->SetActive(true);
        state->miniLeaderboard->playerEntry->score->text = "99999990";
        state->miniLeaderboard->Populate();
        ExpectScreenFits(*state->canvas, "game over", size[0], size[1]);
        state->canvas->SetActive(false);

        state->fullLeaderboard->Open();
        ExpectScreenFits(state->fullLeaderboard->gameObject(), "full table", size[0], size[1]);
        state->fullLeaderboard->Close();

        state->missionPopup->CallOpen();
        // The popup gets eight frames before it is measured; the other two screens are measured at
        // once.
        Frames(8);
        ExpectScreenFits(state->missionPopup->gameObject(), "missions", size[0], size[1]);
        state->missionPopup->Close();
    }
}

} // namespace
