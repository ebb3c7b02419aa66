#pragma once
#include "game_flow/AState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace game
{

class TrackManager;

// "Game" until the full run state lands: starts the run, shows the counters, and goes to the
// game-over screen when the last life is lost.
class SimpleRunState : public AState
{
public:
    platform::Ref<TrackManager> trackManager;
    platform::Ref<platform::GameObject> screen;
    platform::Ref<platform::Text> coinText;
    platform::Ref<platform::Text> scoreText;
    platform::Ref<platform::Text> countdownText;
    platform::Ref<platform::Text> livesText;

    void Enter(AState* from) override;
    void Exit(AState* to) override;
    void Tick() override;
    std::string GetName() const override { return "Game"; }

private:
    bool m_Ending = false;
};

} // namespace game
