/*
 * Shows the result of a run and records it on the way out. Enter fills the mini table from the
 * player data and the track; GoToLoadout and RunAgain only clear the rerun flag and ask the
 * manager to switch, and it is the Exit that follows which calls FinishRun. The mini table's name
 * field is the shared piece: Enter fills it in, OpenLeaderboard copies it and FinishRun reads it.
 */
#include "game_flow/GameOverState.h"

#include "audio/MusicPlayer.h"
#include "game_flow/GameManager.h"
#include "platform/scenes/SceneManager.h"
#include "progress/Leaderboard.h"
#include "progress/MissionUI.h"
#include "progress/PlayerData.h"
#include "progress/PlayerName.h"
#include "track/TrackManager.h"

#include <string>

namespace game
{

using namespace platform;

namespace
{
// Null when the board, its player row or the row's field is missing, so callers can pass an
// unchecked pointer and test one result.
InputField* NameFieldOf(const Leaderboard* board)
{
    HighscoreUI* player = board ? board->playerEntry.Get() : nullptr;
    return player ? player->inputName.Get() : nullptr;
}

Text* ScoreTextOf(const Leaderboard* board)
{
    HighscoreUI* player = board ? board->playerEntry.Get() : nullptr;
    return player ? player->score.Get() : nullptr;
}
} // namespace

void GameOverState::Enter(AState* /*from*/)
{
    if (GameObject* shown = canvas.Get())
        shown->SetActive(true);
    PlayerData* data = PlayerData::instance();
    TrackManager* track = trackManager.Get();
    Leaderboard* mini = miniLeaderboard.Get();

    if (InputField* field = NameFieldOf(mini); field && data)
        field->SetTextWithoutNotify(data->previousName);
    if (Text* score = ScoreTextOf(mini); score && track)
        score->text = std::to_string(track->score());
    if (mini)
        mini->Populate();

    MissionUI* popup = missionPopup.Get();
    // Without player data or a completed mission the popup is hidden, in case it was left showing.
    if (popup && data && data->AnyMissionComplete())
        StartCoroutine(popup->Open());
    else if (popup)
        popup->gameObject().SetActive(false);

    CreditCoins();
    PlayGameOverMusic();
}

void GameOverState::PlayGameOverMusic() { MusicPlayer::PlayTheme(gameOverTheme, *this); }

void GameOverState::Exit(AState* /*to*/)
{
    if (GameObject* shown = canvas.Get())
        shown->SetActive(false);
    FinishRun();
}

void GameOverState::OpenLeaderboard()
{
    Leaderboard* full = fullLeaderboard.Get();
    if (!full)
        return;
    full->forcePlayerDisplay = false;
    full->displayPlayer = true;
    if (HighscoreUI* player = full->playerEntry.Get())
    {
        // The score is not recorded until Exit, so the row is filled by hand from the mini table's
        // field and the track.
        InputField* field = NameFieldOf(miniLeaderboard.Get());
        if (Text* name = player->playerName.Get(); name && field)
            name->text = field->text();
        if (Text* score = player->score.Get(); score && trackManager)
            score->text = std::to_string(trackManager->score());
    }
    full->Open();
}

void GameOverState::GoToStore() { SceneManager::Get().LoadScene("shop", true); }

void GameOverState::GoToLoadout()
{
    if (TrackManager* track = trackManager.Get())
        track->SetRerun(false);
    manager->SwitchState("Loadout");
}

void GameOverState::RunAgain()
{
    // GameState::StartGame reads this flag: cleared, the next run gets full lives and no fixed
    // seed.
    if (TrackManager* track = trackManager.Get())
        track->SetRerun(false);
    manager->SwitchState("Game");
}

void GameOverState::CreditCoins()
{
    if (PlayerData* data = PlayerData::instance())
        data->Save();
}

void GameOverState::FinishRun()
{
    PlayerData* data = PlayerData::instance();
    TrackManager* track = trackManager.Get();
    InputField* field = NameFieldOf(miniLeaderboard.Get());
    if (data && field)
    {
        // For an empty name the default goes into the field first, because InsertScore reads the
        // field below; previousName keeps its old value.
        if (PlayerName::IsEmpty(field->text()))
            field->SetTextWithoutNotify(PlayerName::k_Default);
        else
            data->previousName = field->text();
        if (track)
            data->InsertScore(track->score(), field->text());
    }
    // Saved after the insert, so the new score is included. The track ends last, since its score
    // is read above.
    if (data)
        data->Save();
    if (track)
        track->End();
}

} // namespace game
