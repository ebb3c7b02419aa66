#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Everything a screen shows lies on the screen (a list's rows count as far as their list lets them
// show); its buttons keep clear of each other and, at 540×960, are 72 pixels or more on their short side.
inline void ExpectScreenFits(const platform::GameObject& screen, const std::string& what, int width, int height,
                             size_t minButtons = 1)
{
    using namespace platform;
    SCOPED_TRACE(what + " at " + std::to_string(width) + "x" + std::to_string(height));
    auto inside = [&screen](const Transform& t) {
        for (const Transform* at = &t; at; at = at->parent())
            if (&at->gameObject() == &screen)
                return true;
        return false;
    };
    UiTree& tree = EventSystem::Get().tree();
    tree.Build();
    const Canvas* canvasOfScreen = screen.GetComponent<Canvas>();
    ASSERT_NE(canvasOfScreen, nullptr) << what << " is not a canvas";
    Rect canvas = canvasOfScreen->rect();
    std::vector<std::pair<std::string, Rect>> buttons;
    for (const UiTree::Node& node : tree.nodes())
    {
        RectTransform* rt = node.rectTransform.Get();
        if (!rt || !rt->gameObject().activeInHierarchy() || !inside(rt->transform()) ||
            !(rt->GetComponent<Graphic>() || rt->GetComponent<Selectable>()))
            continue;
        // The clip is the rect cut by the screen and by any list it scrolls in; only a list may cut it.
        const Rect& r = node.clip;
        if (r.width() <= 0.0f || r.height() <= 0.0f)
            continue; // scrolled out of its list
        const std::string name(std::string_view(rt->gameObject().name));
        Rect onScreen = node.rect.Intersect(canvas);
        bool cutByList = std::abs(onScreen.min.x - r.min.x) > 0.5f || std::abs(onScreen.min.y - r.min.y) > 0.5f ||
                         std::abs(onScreen.max.x - r.max.x) > 0.5f || std::abs(onScreen.max.y - r.max.y) > 0.5f;
        const Rect& shown = cutByList ? r : node.rect;
        EXPECT_TRUE(shown.min.x >= canvas.min.x - 0.5f && shown.min.y >= canvas.min.y - 0.5f &&
                    shown.max.x <= canvas.max.x + 0.5f && shown.max.y <= canvas.max.y + 0.5f)
            << name << " is cut off";
        if (!rt->GetComponent<Selectable>() || node.clip.height() < node.rect.height() - 0.5f)
            continue;
        if (width == 540 && height == 960)
        {
            EXPECT_GE(std::min(r.width(), r.height()) * tree.ScaleOf(node.canvas), 72.0f) << name;
        }
        for (const auto& [other, o] : buttons)
            EXPECT_FALSE(r.min.x < o.max.x && o.min.x < r.max.x && r.min.y < o.max.y && o.min.y < r.max.y)
                << name << " overlaps " << other;
        buttons.emplace_back(name, r);
    }
    EXPECT_GE(buttons.size(), minButtons);
}
