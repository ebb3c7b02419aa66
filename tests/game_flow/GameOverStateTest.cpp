#include "game_flow/GameManager.h"
#include "game_flow/GameOverState.h"
#include "game_flow/GameState.h"
#include "track/RunFixture.h"

using namespace platform;
using namespace game;

namespace
{
class GameOverScreen : public RunFixture
{
};
} // namespace

TEST_F(GameOverScreen, RunningAgainEndsTheOldTrackFirst)
{
    PlayerData::instance()->tutorialDone = true;
    PlayerData::instance()->Save();
    GameManager* manager = nullptr;
    GameState* state = nullptr;
    {
        BuildScope scope;
        GameObject* root = GameObject::Create("GameManager");
        manager = root->AddComponent<GameManager>();
        state = GameObject::Create("Game", &root->transform())->AddComponent<GameState>();
        state->trackManager = track;
        auto* over = GameObject::Create("GameOver", &root->transform())->AddComponent<GameOverState>();
        over->trackManager = track;
        manager->states = {state, over};
    }
    auto cats = [] {
        int n = 0;
        for (GameObject* object : World::Get().objects())
            n += object->name == "TestCat" && !object->isTemplate() ? 1 : 0;
        return n;
    };
    for (int run = 0; run < 2; ++run)
    {
        for (int i = 0; i < 200 && !track->isMoving(); ++i)
            Frames(1);
        ASSERT_TRUE(track->isMoving());
        EXPECT_EQ(cats(), 1) << "run " << run;
        EXPECT_LE(track->segments().size(), static_cast<size_t>(TrackManager::k_DesiredSegmentCount));
        controller->SetCurrentLife(0);
        RunSeconds(2.2f);
        state->GameOver();
        ASSERT_EQ(manager->topState()->GetName(), "GameOver");
        static_cast<GameOverState*>(manager->topState())->RunAgain();
        Frames(1);
    }
}
