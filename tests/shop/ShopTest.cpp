/*
 * Exercises the shop through its buttons: which rows a tab lists, what they show and allow for a
 * given purse, and what a purchase does to the profile. OpenShop stores the ShopUI that the row
 * helpers read, so it has to run before them. Rows arrive over several frames, so tests advance
 * frames after opening or switching tabs, and some change AssetLoader's delay, order or failing
 * keys to check slow or broken loading. PlayerData::Create reads the saved profile back where a
 * test checks that a purchase was stored.
 */
#include "character/Character.h"
#include "character/CharacterDatabase.h"
#include "game_flow/GameOverState.h"
#include "platform/core/Log.h"
#include "shop/ShopItemListItem.h"
#include "shop/ShopList.h"
#include "shop/ShopUI.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace game;

namespace
{
class Shop : public MenuFixture
{
protected:
    ShopUI* shop = nullptr;

    // Opens the shop from the loadout and lets the power-up tab arrive.
    void OpenShop()
    {
        ASSERT_TRUE(Press("ShopButton"));
        Frames(4);
        GameObject* canvas = Shown("ShopCanvas");
        ASSERT_TRUE(canvas);
        shop = canvas->GetComponent<ShopUI>();
    }
    void OpenTab(const std::string& tab)
    {
        ASSERT_TRUE(Press(tab));
        Frames(4);
    }
    // Lists the open tab's rows in display order. Each name is copied, so the result stays usable
    // after the rows are rebuilt.
    std::vector<std::string> RowNames() const
    {
        std::vector<std::string> names;
        for (ShopItemListItem* row : shop->openList()->Rows())
            names.emplace_back(std::string_view(row->gameObject().name));
        return names;
    }
    // Searches the open tab only and returns null when no row has that name.
    ShopItemListItem* Row(const std::string& name) const
    {
        for (ShopItemListItem* row : shop->openList()->Rows())
            if (std::string_view(row->gameObject().name) == name)
                return row;
        return nullptr;
    }
    // Green has to be exactly 0 because white text also has r above 0.5.
    static bool Red(const Text& text) { return text.color.r > 0.5f && text.color.g == 0.0f; }
    static bool Buyable(const ShopItemListItem& row) { return row.buyButton->interactable; }
};
} // namespace

TEST_F(Shop, WithNothingToSpendEveryPricedRowIsRedAndClosed)
{
    OpenLoadout([](PlayerData& d) { d.coins = 0; d.premium = 0; });
    OpenShop();
    ASSERT_EQ(RowNames(), (std::vector<std::string>{"Magnet", "x2", "Invincible", "Life"}));
    for (ShopItemListItem* row : shop->openList()->Rows())
    {
        EXPECT_TRUE(Red(*row->pricetext)) << row->gameObject().name;
        EXPECT_FALSE(Buyable(*row)) << row->gameObject().name;
        EXPECT_EQ(row->countText->text, "0");
        EXPECT_FALSE(row->icon->sprite.empty());
    }
    // A premium price of 0 shows no premium display; a priced one shows it, red.
    EXPECT_FALSE(Row("Magnet")->premiumText->gameObject().activeInHierarchy());
    EXPECT_TRUE(Row("Invincible")->premiumText->gameObject().activeInHierarchy());
    EXPECT_TRUE(Red(*Row("Invincible")->premiumText));
    EXPECT_EQ(shop->coinCounter->text, "0");
    EXPECT_FALSE(shop->cheatButton->interactable);

    // The starting character and theme read "Owned" from the first visit; a free article stays buyable.
    CharacterDatabase::GetCharacter("Clover")->cost = 0;
    // Both prices must be 0 for an empty purse to afford her, and they are changed before the tab
    // opens so that its rows are built from them.
    CharacterDatabase::GetCharacter("Clover")->premiumCost = 0;
    OpenTab("CharactersTab");
    ASSERT_EQ(RowNames(), (std::vector<std::string>{"Clover", "Raccoon", "Rusty Paws"}));
    EXPECT_EQ(Row("Rusty Paws")->buyButton->label()->text, "Owned");
    EXPECT_EQ(Row("Rusty Paws")->buttonFace->sprite, Row("Rusty Paws")->disabledButtonSprite);
    EXPECT_FALSE(Buyable(*Row("Rusty Paws")));
    EXPECT_TRUE(Buyable(*Row("Clover")));
    EXPECT_FALSE(Buyable(*Row("Raccoon")));
    OpenTab("ThemesTab");
    EXPECT_EQ(Row("Day")->buyButton->label()->text, "Owned");
    EXPECT_FALSE(Buyable(*Row("Night")));
}

TEST_F(Shop, BuyingAtExactlyTheBalanceOwnsTheCharacterAndEmptiesThePurse)
{
    OpenLoadout([](PlayerData& d) {
        // Exactly Raccoon's price, as both balances end at 0. A check that asked for more than the
        // price, instead of at least the price, would leave the button closed here.
        d.coins = 2500;
        d.premium = 10;
    });
    OpenShop();
    OpenTab("CharactersTab");
    ShopItemListItem* raccoon = Row("Raccoon");
    ASSERT_TRUE(raccoon);
    EXPECT_FALSE(Red(*raccoon->pricetext));
    EXPECT_TRUE(Buyable(*raccoon));
    raccoon->buyButton->onClick.Invoke();
    Frames(4);
    EXPECT_EQ(data().coins, 0);
    EXPECT_EQ(data().premium, 0);
    EXPECT_EQ(shop->coinCounter->text, "0");
    EXPECT_EQ(RowNames().size(), 3u); // rebuilt, not doubled
    // The purchase rebuilt the list, so the row is looked up again instead of using the pointer
    // taken before it.
    raccoon = Row("Raccoon");
    EXPECT_EQ(raccoon->buyButton->label()->text, "Owned");
    EXPECT_FALSE(Buyable(*raccoon));
    // Saved at once.
    PlayerData::Create();
    EXPECT_EQ(data().characters, (std::vector<std::string>{"Rusty Paws", "Raccoon"}));
    EXPECT_EQ(data().coins, 0);
}

TEST_F(Shop, BuyingThePowerupOneCanAffordClosesTheRowsNowTooDear)
{
    // Exactly the price of Invincible in both currencies. Magnet starts out affordable too, so its
    // closing later shows that a purchase updates the other rows and not just its own.
    OpenLoadout([](PlayerData& d) { d.coins = 1500; d.premium = 5; });
    OpenShop();
    EXPECT_TRUE(Buyable(*Row("Invincible")));
    EXPECT_TRUE(Buyable(*Row("Magnet")));
    // No frames run between this click and the checks, so the balances, the count and the buttons
    // must all be up to date when Invoke returns.
    Row("Invincible")->buyButton->onClick.Invoke();
    EXPECT_EQ(data().coins, 0);
    EXPECT_EQ(data().premium, 0);
    EXPECT_EQ(Row("Invincible")->countText->text, "1");
    for (const char* name : {"Magnet", "x2", "Invincible", "Life"})
    {
        EXPECT_FALSE(Buyable(*Row(name))) << name;
        EXPECT_TRUE(Red(*Row(name)->pricetext)) << name;
    }
    PlayerData::Create();
    EXPECT_EQ(data().consumables[ConsumableType::INVINCIBILITY], 1);
}

TEST_F(Shop, AccessoriesAreOwnedByCharacterAndNameTogether)
{
    OpenLoadout([](PlayerData& d) {
        d.coins = 100000;
        d.premium = 100;
        // An owned accessory is stored as "character:accessory". With the same accessory name on
        // two characters, only the part before the colon tells them apart.
        d.characterAccessories = {"Raccoon:Red Scarf"};
    });
    // Rusty Paws gets an accessory of the same name as Raccoon's.
    CharacterDatabase::GetCharacter("Rusty Paws")->accessories[0]->accessoryName = "Red Scarf";
    OpenShop();
    OpenTab("AccessoriesTab");
    Frames(10);
    EXPECT_EQ(Row("Raccoon:Red Scarf")->buyButton->label()->text, "Owned");
    EXPECT_TRUE(Buyable(*Row("Rusty Paws:Red Scarf")));
    // The row object is named with the full key, while the player sees only the accessory's name.
    EXPECT_EQ(Row("Rusty Paws:Red Scarf")->nameText->text, "Red Scarf");
    Row("Rusty Paws:Red Scarf")->buyButton->onClick.Invoke();
    EXPECT_FALSE(Buyable(*Row("Rusty Paws:Red Scarf")));
    EXPECT_EQ(data().characterAccessories, (std::vector<std::string>{"Raccoon:Red Scarf", "Rusty Paws:Red Scarf"}));
}

TEST_F(Shop, AccessoryRowsKeepTheirOrderWhateverTheLoadTimesAndOtherTabsFollowArrival)
{
    OpenLoadout();
    // Set before the shop opens so that the power-up tab loads this way too; its four rows then
    // come out in exactly the reverse of their usual order.
    AssetLoader::Get().order = CompletionOrder::REVERSED;
    AssetLoader::Get().completionDelayFrames = 3;
    OpenShop();
    Frames(6);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Life", "Invincible", "x2", "Magnet"}));
    OpenTab("AccessoriesTab");
    // Eight rows loaded one after another, each waiting 3 frames, would need 24 frames; OpenTab's
    // 4 and these 40 leave room for that.
    Frames(40);
    std::vector<std::string> expected{"ShopHeaderRow", "Clover:Lucky Clover", "ShopHeaderRow", "Raccoon:Red Scarf",
                                      "Raccoon:Gold Crown", "ShopHeaderRow", "Rusty Paws:Party Hat",
                                      "Rusty Paws:Sunglasses"};
    EXPECT_EQ(RowNames(), expected);
    std::vector<ShopItemListItem*> rows = shop->openList()->Rows();
    // The header rows share one object name, so the names above cannot show whose header is whose.
    // Index 2 is the second header, the one over Raccoon's accessories.
    EXPECT_EQ(rows[2]->nameText->text, "Raccoon");
}

TEST_F(Shop, ARowThatFailsIsReportedAndLeftOutAndAFailedHeaderEndsTheList)
{
    OpenLoadout();
    // Only headers fail here, so the power-up tab, which has none, still lists its four rows.
    AssetLoader::Get().failingKeys = {"ShopHeaderRow"};
    OpenShop();
    EXPECT_EQ(RowNames().size(), 4u);
    OpenTab("AccessoriesTab");
    Frames(10);
    // The list ends at the first header, so even the accessories that would follow it are absent.
    EXPECT_TRUE(RowNames().empty());
    EXPECT_TRUE(Log::Contains(LogLevel::WARNING, "Unable to load header ShopHeaderRow."));
    // Replaces the earlier key, so now the item rows fail and the headers load again.
    AssetLoader::Get().failingKeys = {"ShopItemRow"};
    OpenTab("ThemesTab");
    EXPECT_TRUE(RowNames().empty());
    EXPECT_TRUE(Log::Contains(LogLevel::WARNING, "Unable to load theme shop list ShopItemRow."));
}

TEST_F(Shop, SwitchingTabsWhileRowsLoadNeverDoublesThem)
{
    OpenLoadout();
    // The delay keeps loads pending across the presses below. The first CharactersTab load gets a
    // single frame before the tab changes twice, so if its late rows were still added, each
    // character would appear more than once.
    AssetLoader::Get().completionDelayFrames = 3;
    OpenShop();
    ASSERT_TRUE(Press("CharactersTab"));
    Frames(1);
    ASSERT_TRUE(Press("ItemsTab"));
    ASSERT_TRUE(Press("CharactersTab"));
    Frames(8);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Clover", "Raccoon", "Rusty Paws"}));
}

TEST_F(Shop, ClosingOverTheLoadoutRefreshesItAndOverTheGameOverNot)
{
    OpenLoadout([](PlayerData& d) { d.coins = 5000; });
    // With no power-up owned the selector is hidden, which makes its appearance after the purchase
    // proof of a refresh.
    EXPECT_FALSE(Shown("PowerupNext"));
    OpenShop();
    Row("Magnet")->buyButton->onClick.Invoke();
    ASSERT_TRUE(Press("CloseShopButton"));
    Frames(3);
    EXPECT_FALSE(SceneManager::Get().IsLoaded("shop"));
    EXPECT_TRUE(Shown("PowerupNext")) << "the loadout shows the power-up bought";

    // From the game over the shop closes without touching the loadout below.
    manager().SwitchState("GameOver");
    SceneManager::Get().LoadScene("shop", true);
    Frames(4);
    // The earlier shop scene has been unloaded, so the pointer must be renewed before Row uses it.
    shop = Shown("ShopCanvas")->GetComponent<ShopUI>();
    Row("x2")->buyButton->onClick.Invoke();
    // A marker text that a refresh of the loadout would overwrite; finding it intact after closing
    // shows that none took place, even though a power-up was just bought.
    loadout->powerupCount->text = "untouched";
    shop->CloseScene();
    Frames(3);
    EXPECT_EQ(loadout->powerupCount->text, "untouched");
    EXPECT_FALSE(SceneManager::Get().IsLoaded("shop"));
    EXPECT_EQ(manager().topState()->GetName(), "GameOver");
}
