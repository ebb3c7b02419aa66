#include "game_flow/GameOverState.h"

#include "game_flow/GameManager.h"
#include "progress/PlayerData.h"
#include "track/TrackManager.h"

namespace game
{

void GameOverState::Enter(AState* from)
{
    MenuState::Enter(from);
    if (PlayerData* data = PlayerData::instance())
        data->Save();
    if (platform::Text* text = scoreText.Get(); text && trackManager)
        text->text = std::to_string(trackManager->score());
}

void GameOverState::FinishRun()
{
    if (TrackManager* track = trackManager.Get())
    {
        track->End();
        track->SetRerun(false);
    }
    if (PlayerData* data = PlayerData::instance())
        data->Save();
}

void GameOverState::RunAgain()
{
    FinishRun();
    manager->SwitchState("Game");
}

void GameOverState::GoToLoadout()
{
    FinishRun();
    manager->SwitchState("Loadout");
}

} // namespace game
