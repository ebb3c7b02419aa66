/*
 * Lists the consumables that can be bought and keeps the owned number on each row current.
 * Populate walks the type list and requests a row for each type the database knows. The count goes
 * to Fill as the extra refresh step, so it runs once on filling and again on every Refresh. No
 * ownership test is passed, so owning a consumable does not shut its button.
 */
#include "shop/ShopItemList.h"

#include "consumables/Consumable.h"
#include "consumables/ConsumableDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "progress/PlayerData.h"
#include "shop/ShopItemListItem.h"

#include <fmt/format.h>

namespace game
{

using namespace platform;

// Holds every value from 0 up to and including MAX_COUNT; Populate skips a value for which the
// database returns nothing.
const std::vector<ConsumableType> ShopItemList::s_ConsumablesTypes = [] {
    std::vector<ConsumableType> types;
    for (int i = 0; i <= static_cast<int>(ConsumableType::MAX_COUNT); ++i)
        types.push_back(static_cast<ConsumableType>(i));
    return types;
}();

void ShopItemList::Populate()
{
    Clear();
    for (ConsumableType type : s_ConsumablesTypes)
    {
        if (!ConsumableDatabase::GetConsumbale(type))
            continue;
        Ref<ShopItemList> self = this;
        CreateRow(prefabItem, [self, type](GameObject* row) {
            ShopItemList* list = self.Get();
            // Looked up again by type, because time passes between the request and the row's
            // arrival.
            Consumable* consumable = ConsumableDatabase::GetConsumbale(type);
            if (!row)
            {
                Log::Warning(fmt::format("Unable to load item shop list {0}.", list->prefabItem));
                return;
            }
            ShopItemListItem* item = list->Attach(*row);
            if (!item || !consumable)
                return;
            if (Image* face = item->buttonFace.Get())
                face->sprite = item->buyButtonSprite;
            if (Text* count = item->countText.Get())
                count->gameObject().SetActive(true);
            Ref<ShopItemListItem> itemRef = item;
            auto showCount = [itemRef, type] {
                ShopItemListItem* r = itemRef.Get();
                PlayerData* data = PlayerData::instance();
                if (!r || !r->countText || !data)
                    return;
                // A type missing from the profile's map counts as 0; find is used so that showing
                // it adds no entry.
                auto owned = data->consumables.find(type);
                r->countText->text = std::to_string(owned == data->consumables.end() ? 0 : owned->second);
            };
            list->Fill(*item, consumable->GetConsumableName(), consumable->icon, consumable->GetPrice(),
                       consumable->GetPremiumCost(), {}, [self, type] {
                           if (ShopItemList* l = self.Get())
                               l->Buy(type);
                       },
                       showCount);
        });
    }
}

void ShopItemList::Buy(ConsumableType type)
{
    PlayerData* data = PlayerData::instance();
    Consumable* consumable = ConsumableDatabase::GetConsumbale(type);
    if (!data || !consumable)
        return;
    Charge(consumable->GetPrice(), consumable->GetPremiumCost());
    data->Add(type);
    data->Save();
    // The rows stay; refreshing updates the counts and shuts the buttons that the lower balance no
    // longer covers.
    Refresh();
}

} // namespace game
