/*
 * Builds the accessory rows as a chain of asynchronous loads and sells what they show. Populate
 * collects the characters that have accessories and asks for the first header; an arriving row is
 * filled and then asks for the next one by a pair of indices, c into m_CharacterList and a into
 * that character's accessories. A purchase charges the profile, adds the accessory, saves, and
 * refreshes the existing rows in place.
 */
#include "shop/ShopAccessoriesList.h"

#include "character/CharacterDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "progress/PlayerData.h"
#include "shop/ShopItemListItem.h"

#include <fmt/format.h>

namespace game
{

using namespace platform;

void ShopAccessoriesList::Populate()
{
    // Clear also raises the build number, so a chain still loading ends at its next row and never
    // indexes the list refilled below.
    Clear();
    m_CharacterList.clear();
    if (const CharacterDatabase::Dictionary* catalog = CharacterDatabase::dictionary())
        for (const auto& [name, entry] : *catalog)
            if (entry && !entry->accessories.empty())
                m_CharacterList.push_back(entry);
    // Nothing to sell when no character has accessories: the tab stays empty.
    if (!m_CharacterList.empty())
        RequestHeader(0);
}

void ShopAccessoriesList::RequestHeader(int c)
{
    Ref<ShopAccessoriesList> self = this;
    CreateRow(headerPrefab, [self, c](GameObject* header) {
        if (ShopAccessoriesList* list = self.Get())
            list->LoadedCharacter(header, c);
    });
}

void ShopAccessoriesList::RequestAccessory(int c, int a)
{
    Ref<ShopAccessoriesList> self = this;
    CreateRow(prefabItem, [self, c, a](GameObject* row) {
        if (ShopAccessoriesList* list = self.Get())
            list->LoadedAccessory(row, c, a);
    });
}

void ShopAccessoriesList::LoadedCharacter(GameObject* header, int c)
{
    // c stays in range because m_CharacterList changes only in Populate, whose Clear retires the
    // row callbacks still waiting.
    Character* character = m_CharacterList[static_cast<size_t>(c)].Get();
    if (!header || !character)
    {
        Log::Warning(fmt::format("Unable to load header {0}.", headerPrefab));
        return;
    }
    if (ShopItemListItem* item = Attach(*header))
    {
        if (Text* text = item->nameText.Get())
            text->text = character->characterName;
        // The character's picture too, so the list reads without its words.
        if (Image* icon = item->icon.Get())
            icon->sprite = character->icon;
    }
    RequestAccessory(c, 0);
}

void ShopAccessoriesList::LoadedAccessory(GameObject* row, int c, int a)
{
    Character* character = m_CharacterList[static_cast<size_t>(c)].Get();
    CharacterAccessories* accessory =
        character && a < static_cast<int>(character->accessories.size())
            ? character->accessories[static_cast<size_t>(a)].Get()
            : nullptr;
    // A row that failed to load is logged and passed over; the chain below goes on without it.
    if (!row)
        Log::Warning(fmt::format("Unable to load shop accessory list {0}.", prefabItem));
    else if (ShopItemListItem* item = Attach(*row); item && accessory)
    {
        // Ownership is stored under character and accessory together, so accessories of the same
        // name on two characters count apart: Cat and Hat give Cat:Hat.
        std::string compoundName = character->characterName + ":" + accessory->accessoryName;
        if (Image* face = item->buttonFace.Get())
            face->sprite = item->buyButtonSprite;
        Ref<ShopAccessoriesList> self = this;
        int cost = accessory->cost;
        int premiumCost = accessory->premiumCost;
        Fill(
            *item, compoundName, accessory->accessoryIcon, cost, premiumCost,
            [compoundName] {
                PlayerData* data = PlayerData::instance();
                return data && Listed(data->characterAccessories, compoundName);
            },
            [self, compoundName, cost, premiumCost] {
                if (ShopAccessoriesList* l = self.Get())
                    l->Buy(compoundName, cost, premiumCost);
            });
        // The row is named by its compound name; it shows the accessory's own.
        if (Text* text = item->nameText.Get())
            text->text = accessory->accessoryName;
    }

    // With two accessories on character 0 and one on character 1, the requests run header 0,
    // (0,0), (0,1), header 1, (1,0), and then stop.
    if (character && a + 1 < static_cast<int>(character->accessories.size()))
        RequestAccessory(c, a + 1);
    else if (c + 1 < static_cast<int>(m_CharacterList.size()))
        RequestHeader(c + 1);
}

void ShopAccessoriesList::Buy(const std::string& name, int cost, int premiumCost)
{
    PlayerData* data = PlayerData::instance();
    if (!data)
        return;
    // The charge and the new accessory are both in place before Save writes the profile.
    Charge(cost, premiumCost);
    data->AddAccessory(name);
    data->Save();
    Refresh();
}

} // namespace game
