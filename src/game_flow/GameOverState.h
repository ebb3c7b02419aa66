#pragma once
#include "game_flow/MenuState.h"
#include "platform/ui/Text.h"

namespace game
{

class TrackManager;

// "GameOver": after a run the profile is saved and the score shown; leaving ends the track and runs
// again or returns to the loadout. The high-score table, the name field and the mission list join it
// with the leaderboard and mission screens.
class GameOverState : public MenuState
{
public:
    platform::Ref<TrackManager> trackManager;
    platform::Ref<platform::Text> scoreText;

    GameOverState() { stateName = "GameOver"; }

    void Enter(AState* from) override;
    void RunAgain();
    void GoToLoadout();

private:
    void FinishRun();
};

} // namespace game
