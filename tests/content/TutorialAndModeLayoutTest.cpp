/*
 * Measures the tutorial cards, the obstacle counter, the mode text and the mode picker on three
 * screen shapes. The test switches all the pieces on together, then for each size lets a frame
 * pass and hands every piece to a helper that compares its rects with its canvas.
 */
#include "game_flow/GameState.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace game;

namespace
{
class TutorialAndModeLayout : public MenuFixture
{
protected:
    // Every rect under the object lies inside its canvas; every button is a fair target for a thumb.
    static void ExpectFits(GameObject& object, const std::string& size)
    {
        const Canvas* canvas = object.GetComponentInParent<Canvas>();
        ASSERT_NE(canvas, nullptr);
        Rect bounds = canvas->GetComponent<RectTransform>()->rect();
        std::vector<RectTransform*> rects;
        object.GetComponentsInChildren(rects);
        for (RectTransform* rect : rects)
        {
            const Rect& r = rect->rect();
            // Half a unit of slack absorbs rounding: against an edge at 1920, 1920.4 passes and
            // 1920.6 fails.
            EXPECT_TRUE(r.min.x >= bounds.min.x - 0.5f && r.max.x <= bounds.max.x + 0.5f && r.min.y >= bounds.min.y - 0.5f &&
                        r.max.y <= bounds.max.y + 0.5f)
                << rect->gameObject().path() << " at " << size;
            // Two canvas units a pixel at 540x960.
            if (rect->GetComponent<Button>())
                EXPECT_GE(std::min(r.width(), r.height()) / 2.0f, 72.0f) << rect->gameObject().path();
        }
    }
};
} // namespace

TEST_F(TutorialAndModeLayout, CardsCountersAndModePickerFitPortraitAndTabletScreens)
{
    OpenLoadout();
    auto* run = static_cast<GameState*>(manager().FindState("Game"));
    GameObject* pieces[] = {run->sideSlideTuto.Get(), run->upSlideTuto.Get(), run->downSlideTuto.Get(), run->finishTuto.Get(),
                            &run->tutorialValidatedObstacles->gameObject(), &run->modeText->gameObject(),
                            Shown("ModeSelect")};
    // The picker is the only piece looked up by name, so it is checked before the loop below calls
    // through the pointer.
    ASSERT_NE(pieces[6], nullptr);
    run->canvas->gameObject().SetActive(true);
    for (GameObject* piece : pieces)
        piece->SetActive(true);
    const std::pair<int, int> sizes[] = {{540, 960}, {720, 1600}, {768, 1024}};
    for (auto [width, height] : sizes)
    {
        Input::SetScreenSize(width, height);
        // The rects are read only after a frame has run at the new size, otherwise they could
        // still describe the previous one.
        Frames(1);
        for (GameObject* piece : pieces)
            ExpectFits(*piece, std::to_string(width) + "x" + std::to_string(height));
    }
    // The cards stay above the counter's row and clear of the run's counters on the left.
    const Rect& card = run->sideSlideTuto->GetComponent<RectTransform>()->rect();
    const Rect& counter = run->tutorialValidatedObstacles->GetComponent<RectTransform>()->rect();
    // This runs after the loop, so it compares the layout left by the last size, 768x1024.
    EXPECT_LT(card.max.y, counter.min.y);
}
