#include "game_flow/GameState.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"
#include "support/MenuFixture.h"
#include "support/ScreenLayout.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace game;

// The tutorial on the three phone shapes: each card as it shows, over a paused run (its counters and
// pause button hidden), and the obstacle counter clear of the run's counters while it runs. (The
// loadout's layout check covers the mode picker.)
TEST_F(MenuFixture, TutorialCardsAndCounterFitEveryPhoneShape)
{
    OpenLoadout();
    auto* run = static_cast<GameState*>(manager().FindState("Game"));
    GameObject* cards[] = {run->sideSlideTuto.Get(), run->upSlideTuto.Get(), run->downSlideTuto.Get(), run->finishTuto.Get()};
    GameObject& screen = run->canvas->gameObject();
    GameObject& counter = run->tutorialValidatedObstacles->gameObject();
    screen.SetActive(true);
    counter.SetActive(true);
    const int sizes[][2] = {{540, 960}, {720, 1600}, {768, 1024}};
    for (const auto& size : sizes)
    {
        std::string at = std::to_string(size[0]) + "x" + std::to_string(size[1]);
        Input::SetScreenSize(size[0], size[1]);
        run->wholeUI->gameObject().SetActive(false);
        run->pauseButton->gameObject().SetActive(false);
        for (GameObject* card : cards)
        {
            ASSERT_NE(card, nullptr);
            card->SetActive(true);
            Frames(1);
            ExpectScreenFits(screen, std::string(card->name), size[0], size[1], card == cards[3] ? 1 : 0);
            EXPECT_LT(card->GetComponent<RectTransform>()->rect().max.y, counter.GetComponent<RectTransform>()->rect().min.y)
                << card->name << " under the counter at " << at;
            card->SetActive(false);
        }

        run->wholeUI->gameObject().SetActive(true);
        run->modeText->gameObject().SetActive(false); // the tutorial shows no mode
        run->pauseButton->gameObject().SetActive(true);
        Frames(1);
        const Rect& mine = counter.GetComponent<RectTransform>()->rect();
        std::vector<Graphic*> shown;
        screen.GetComponentsInChildren(shown);
        for (Graphic* graphic : shown)
        {
            if (!graphic->gameObject().activeInHierarchy() || &graphic->gameObject() == &counter)
                continue;
            const Rect& r = graphic->GetComponent<RectTransform>()->rect();
            EXPECT_FALSE(r.min.x < mine.max.x && mine.min.x < r.max.x && r.min.y < mine.max.y && mine.min.y < r.max.y)
                << "the counter covers " << graphic->gameObject().path() << " at " << at;
        }
    }
}
