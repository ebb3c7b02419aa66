#pragma once
#include "game_flow/AState.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace game
{

class Leaderboard;
class MissionUI;
class TrackManager;

// "GameOver": the screen after a run. Entering saves the run's earnings and shows the score in a short
// table with the player's name field; leaving records the score under that name, saves again and ends
// the track.
class GameOverState : public AState
{
public:
    platform::Ref<TrackManager> trackManager;
    platform::Ref<platform::GameObject> canvas;
    platform::Ref<MissionUI> missionPopup;
    platform::Ref<Leaderboard> miniLeaderboard;
    platform::Ref<Leaderboard> fullLeaderboard;
    platform::AudioClipPtr gameOverTheme;

    void Enter(AState* from) override;
    void Exit(AState* to) override;
    void Tick() override {}
    std::string GetName() const override { return "GameOver"; }

    // The full table, with the player's line as the name field reads now.
    void OpenLeaderboard();
    // The shop opens on top; this state stays on top of the stack and nothing is recorded yet.
    void GoToStore();
    void GoToLoadout();
    void RunAgain();

protected:
    void CreditCoins();
    void FinishRun();

private:
    void PlayGameOverMusic();
};

} // namespace game
