/*
 * Sells the track themes, one row per catalog entry that is set. Populate requests the rows
 * together; each completed load attaches its row and fills it from the theme, if that still
 * exists. The row's button leads back to Buy, which changes the profile and builds the tab anew.
 */
#include "shop/ShopThemeList.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "progress/PlayerData.h"
#include "shop/ShopItemListItem.h"
#include "track/ThemeData.h"
#include "track/ThemeDatabase.h"

#include <fmt/format.h>

namespace game
{

using namespace platform;

void ShopThemeList::Populate()
{
    Clear();
    auto* catalog = ThemeDatabase::dictionnary();
    // Without a catalog the tab stays empty until it is populated again.
    if (!catalog)
        return;
    for (const auto& [name, entry] : *catalog)
    {
        if (!entry)
            continue;
        Ref<ShopThemeList> self = this;
        Ref<ThemeData> themeRef = entry;
        CreateRow(prefabItem, [self, themeRef](GameObject* row) {
            // Not null here: CreateRow has just checked that the list is alive.
            ShopThemeList* list = self.Get();
            if (!row)
            {
                Log::Warning(fmt::format("Unable to load theme shop list {0}.", list->prefabItem));
                return;
            }
            ShopItemListItem* item = list->Attach(*row);
            ThemeData* theme = themeRef.Get();
            if (!item || !theme)
                return;
            // The buy button keeps the face the row template gives it.
            std::string themeName = theme->themeName;
            list->Fill(
                *item, themeName, theme->themeIcon, theme->cost, theme->premiumCost,
                [themeName] {
                    PlayerData* data = PlayerData::instance();
                    return data && Listed(data->themes, themeName);
                },
                [self, themeRef] {
                    ShopThemeList* l = self.Get();
                    if (l && themeRef)
                        l->Buy(*themeRef);
                });
        });
    }
}

void ShopThemeList::Buy(const ThemeData& theme)
{
    PlayerData* data = PlayerData::instance();
    if (!data)
        return;
    // Both prices come off and the theme is added before Save, so one write holds the whole
    // purchase.
    Charge(theme.cost, theme.premiumCost);
    data->AddTheme(theme.themeName);
    data->Save();
    Populate();
}

} // namespace game
