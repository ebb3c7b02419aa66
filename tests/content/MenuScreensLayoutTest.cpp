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
        Application::SetPersistentDataPath(dir.path());
        screens::RegisterMissionTemplates();
        PlayerData::Create();
        PlayerData& data = *PlayerData::instance();
        for (int i = 0; i < 10; ++i)
            data.highscores.push_back({"WWWWWWWWWWWWWWWWWWWW", 99999999 - i});
        data.missions[0]->progress = data.missions[0]->max;
        BuildScope scope;
        state = GameObject::Create("GameOver")->AddComponent<GameOverState>();
        screens::BuildGameOverScreen(*state);
    }

    // Every widget and graphic of the one shown screen lies inside the screen; buttons and fields keep
    // clear of each other and, at 540×960, are at least 72 pixels on their short side.
    void Check(GameObject& screen, const std::string& what, int width, int height)
    {
        SCOPED_TRACE(what + " at " + std::to_string(width) + "x" + std::to_string(height));
        UiTree& tree = EventSystem::Get().tree();
        tree.Build();
        Rect canvas = screen.GetComponent<Canvas>()->rect();
        std::vector<std::pair<std::string, Rect>> widgets;
        int seen = 0;
        for (const UiTree::Node& node : tree.nodes())
        {
            RectTransform* rt = node.rectTransform.Get();
            if (!rt || !rt->gameObject().activeInHierarchy() ||
                !(rt->GetComponent<Graphic>() || rt->GetComponent<Selectable>()))
                continue;
            ++seen;
            const std::string name(rt->gameObject().name);
            const Rect& r = node.rect;
            EXPECT_TRUE(r.min.x >= canvas.min.x - 0.5f && r.min.y >= canvas.min.y - 0.5f &&
                        r.max.x <= canvas.max.x + 0.5f && r.max.y <= canvas.max.y + 0.5f)
                << name << " is cut off";
            if (rt->GetComponent<Selectable>())
            {
                float shortSide = std::min(r.width(), r.height()) * tree.ScaleOf(node.canvas);
                if (width == 540 && height == 960)
                {
                    EXPECT_GE(shortSide, 72.0f) << name;
                }
                for (const auto& [other, o] : widgets)
                    EXPECT_FALSE(r.min.x < o.max.x && o.min.x < r.max.x && r.min.y < o.max.y && o.min.y < r.max.y)
                        << name << " overlaps " << other;
                widgets.emplace_back(name, r);
            }
        }
        EXPECT_GT(seen, 5);
        EXPECT_FALSE(widgets.empty());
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
        Check(*state->canvas, "game over", size[0], size[1]);
        state->canvas->SetActive(false);

        state->fullLeaderboard->Open();
        Check(state->fullLeaderboard->gameObject(), "full table", size[0], size[1]);
        state->fullLeaderboard->Close();

        state->missionPopup->CallOpen();
        Frames(8);
        Check(state->missionPopup->gameObject(), "missions", size[0], size[1]);
        state->missionPopup->Close();
    }
}

} // namespace
