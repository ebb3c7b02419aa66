/*
 * Opens the loadout from a save that owns characters, themes, an accessory and power-ups, then
 * opens the shop from it and measures both at three portrait sizes. The screen size changes while
 * the two stay loaded, so they have to lay themselves out again for each size.
 */
#include "platform/input/Input.h"
#include "shop/ShopUI.h"
#include "support/MenuFixture.h"
#include "support/ScreenLayout.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace game;

namespace
{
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
    // The save has to give all four selectors something to switch to, or a barer loadout would be
    // measured.
    ASSERT_TRUE(Shown("AccessoryNext") && Shown("ThemeNext") && Shown("PowerupNext") && Shown("CharacterNext"));
    ASSERT_TRUE(Press("ShopButton"));
    Frames(4);
    ShopUI* shop = Shown("ShopCanvas")->GetComponent<ShopUI>();
    for (const auto& size : {std::pair{540, 960}, std::pair{720, 1600}, std::pair{768, 1024}})
    {
        Input::SetScreenSize(size.first, size.second);
        // Only hidden, not closed, so the shop pointer stays usable for the next size.
        shop->gameObject().SetActive(false);
        ExpectScreenFits(loadout->inventoryCanvas->gameObject(), "loadout", size.first, size.second, 4);
        shop->gameObject().SetActive(true);
        for (const char* tab : {"ItemsTab", "CharactersTab", "AccessoriesTab", "ThemesTab"})
        {
            ASSERT_TRUE(Press(tab));
            Frames(12);
            ExpectScreenFits(shop->gameObject(), tab, size.first, size.second, 4);
        }
    }
}
