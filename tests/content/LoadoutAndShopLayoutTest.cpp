#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "shop/ShopUI.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace game;

namespace
{
bool Inside(const Transform& t, const GameObject& root)
{
    for (const Transform* at = &t; at; at = at->parent())
        if (&at->gameObject() == &root)
            return true;
    return false;
}

// Everything the screen shows lies on the screen (a list's rows count as far as their list lets them
// show); buttons keep clear of each other and, at 540×960, are 72 pixels or more on their short side.
void CheckScreen(const GameObject& screen, const std::string& what, int width, int height)
{
    SCOPED_TRACE(what + " at " + std::to_string(width) + "x" + std::to_string(height));
    UiTree& tree = EventSystem::Get().tree();
    tree.Build();
    Rect canvas = screen.GetComponent<Canvas>()->rect();
    std::vector<std::pair<std::string, Rect>> buttons;
    for (const UiTree::Node& node : tree.nodes())
    {
        RectTransform* rt = node.rectTransform.Get();
        if (!rt || !rt->gameObject().activeInHierarchy() || !Inside(rt->transform(), screen) ||
            !(rt->GetComponent<Graphic>() || rt->GetComponent<Selectable>()))
            continue;
        const Rect& r = node.clip;
        if (r.width() <= 0.0f || r.height() <= 0.0f)
            continue; // scrolled out of its list
        const std::string name(std::string_view(rt->gameObject().name));
        EXPECT_TRUE(r.min.x >= canvas.min.x - 0.5f && r.min.y >= canvas.min.y - 0.5f && r.max.x <= canvas.max.x + 0.5f &&
                    r.max.y <= canvas.max.y + 0.5f)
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
    EXPECT_GE(buttons.size(), 4u);
}

class LoadoutAndShopLayout : public MenuFixture
{
};
} // namespace

TEST_F(LoadoutAndShopLayout, NothingIsCutOffOrOverlappingOnPhonesAndTablets)
{
    OpenLoadout([](PlayerData& d) {
        d.coins = 3000;
        d.characters = {"Rusty Paws", "Raccoon"};
        d.themes = {"Day", "Night"};
        d.characterAccessories = {"Rusty Paws:Party Hat"};
        d.consumables = {{ConsumableType::COIN_MAG, 2}};
    });
    ASSERT_TRUE(Shown("AccessoryNext") && Shown("ThemeNext") && Shown("PowerupNext") && Shown("CharacterNext"));
    ASSERT_TRUE(Press("ShopButton"));
    Frames(4);
    ShopUI* shop = Shown("ShopCanvas")->GetComponent<ShopUI>();
    for (const auto& size : {std::pair{540, 960}, std::pair{720, 1600}, std::pair{768, 1024}})
    {
        Input::SetScreenSize(size.first, size.second);
        shop->gameObject().SetActive(false);
        CheckScreen(loadout->inventoryCanvas->gameObject(), "loadout", size.first, size.second);
        shop->gameObject().SetActive(true);
        for (const char* tab : {"ItemsTab", "CharactersTab", "AccessoriesTab", "ThemesTab"})
        {
            ASSERT_TRUE(Press(tab));
            Frames(12);
            CheckScreen(shop->gameObject(), tab, size.first, size.second);
        }
    }
}
