/*
 * Loads five scenes at three screen sizes and reads the laid-out rectangles from the UI tree. One
 * pass over the nodes checks each button and joystick against the canvas and collects it; the
 * collected ones are then compared with the banner and with each other. All measures are in canvas
 * units, 1920 high at each size.
 */
#include "content/Content.h"
#include "platform/app/Options.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/OnScreenJoystick.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

using namespace platform;

// Every race screen on the three phone shapes: each button and the stick lie wholly on the screen, clear
// of each other and of the banner, and are big enough to hit with a thumb.
TEST_F(EngineFixture, RaceScreensFitEveryPhoneShape)
{
    struct Screen
    {
        int width, height;
    };
    for (Screen screen : {Screen{540, 960}, Screen{720, 1600}, Screen{768, 1024}})
        for (const char* scene : {"SampleSceneMainScreen", "SampleScene2", "winmenu", "losemenu", "timeoverr"})
        {
            // Fifteen passes share one test, so what the last scene left behind is cleared first.
            // Content is registered again after that, and the size is set before the scene loads.
            StaticReset::RunAll();
            Input::SetScreenSize(screen.width, screen.height);
            game::RegisterContent(Options{});
            ASSERT_TRUE(SceneManager::Get().LoadSceneNow(scene));
            Frames(40); // the banner has loaded
            UiTree& tree = EventSystem::Get().tree();
            tree.Build();
            std::string where = std::string(scene) + " at " + std::to_string(screen.width) + "x" + std::to_string(screen.height);
            // The canvas keeps its height of 1920 and varies in width: 540x960 has scale 0.5 and
            // width 1080, 720x1600 gives 864, and 768x1024 gives 1440.
            float scale = static_cast<float>(screen.height) / 1920.0f;
            Rect canvas{{0.0f, 0.0f}, {static_cast<float>(screen.width) / scale, 1920.0f}};
            std::vector<std::pair<std::string, Rect>> targets;
            // Stays empty if the scene has no AdStrip, which is what the race scene is checked for
            // below.
            Rect banner{};
            for (const UiTree::Node& node : tree.nodes())
            {
                RectTransform* rect = node.rectTransform.Get();
                if (!rect)
                    continue;
                GameObject& object = rect->gameObject();
                if (object.name == "AdStrip")
                    banner = node.rect;
                bool target = object.GetComponent<Button>() || object.GetComponent<OnScreenJoystick>();
                if (!target || object.name == "AdBannerCard")
                    continue;
                // Half a unit of slack on each side absorbs rounding in the layout.
                EXPECT_GE(node.rect.min.x, canvas.min.x - 0.5f) << object.name << " in " << where;
                EXPECT_LE(node.rect.max.x, canvas.max.x + 0.5f) << object.name << " in " << where;
                EXPECT_GE(node.rect.min.y, -0.5f) << object.name << " in " << where;
                EXPECT_LE(node.rect.max.y, 1920.5f) << object.name << " in " << where;
                // 72 pixels on the smallest screen.
                EXPECT_GE(node.rect.height() * 0.5f, 72.0f) << object.name << " in " << where;
                targets.emplace_back(std::string(object.name), node.rect);
            }
            EXPECT_FALSE(targets.empty()) << where;
            // The banner shows on the title and the results, never during the race.
            EXPECT_EQ(banner.height() > 0.0f, std::string(scene) != "SampleScene2") << where;
            for (size_t i = 0; i < targets.size(); ++i)
            {
                // Rectangles that are apart or only touch leave no width or no height, and so does
                // an empty banner.
                Rect over = targets[i].second.Intersect(banner);
                EXPECT_TRUE(over.width() <= 0.0f || over.height() <= 0.0f) << targets[i].first << " under the banner in " << where;
                for (size_t j = i + 1; j < targets.size(); ++j)
                {
                    Rect both = targets[i].second.Intersect(targets[j].second);
                    EXPECT_TRUE(both.width() <= 0.0f || both.height() <= 0.0f)
                        << targets[i].first << " overlaps " << targets[j].first << " in " << where;
                }
            }
        }
}
