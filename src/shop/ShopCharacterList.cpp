/*
 * Shows one row per character in the catalog and sells them. Populate requests all rows at once,
 * without chaining them, and fills each when its load completes; the captured references are
 * looked up again then, because the list or the character may have gone in between. A purchase
 * rebuilds the whole tab instead of refreshing it.
 */
#include "shop/ShopCharacterList.h"

#include "character/CharacterDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "progress/PlayerData.h"
#include "shop/ShopItemListItem.h"

#include <fmt/format.h>

namespace game
{

using namespace platform;

void ShopCharacterList::Populate()
{
    Clear();
    const CharacterDatabase::Dictionary* catalog = CharacterDatabase::dictionary();
    if (!catalog)
        return;
    for (const auto& [name, entry] : *catalog)
    {
        if (!entry)
            continue;
        Ref<ShopCharacterList> self = this;
        Ref<Character> characterRef = entry;
        CreateRow(prefabItem, [self, characterRef](GameObject* row) {
            // CreateRow runs this only after finding the list alive, so the pointer needs no check
            // here.
            ShopCharacterList* list = self.Get();
            if (!row)
            {
                Log::Warning(fmt::format("Unable to load character shop list {0}.", list->prefabItem));
                return;
            }
            ShopItemListItem* item = list->Attach(*row);
            Character* character = characterRef.Get();
            if (!item || !character)
                return;
            if (Image* face = item->buttonFace.Get())
                face->sprite = item->buyButtonSprite;
            // Copied so that the ownership test below needs only the name, not the character.
            std::string characterName = character->characterName;
            list->Fill(
                *item, characterName, character->icon, character->cost, character->premiumCost,
                [characterName] {
                    PlayerData* data = PlayerData::instance();
                    return data && Listed(data->characters, characterName);
                },
                [self, characterRef] {
                    ShopCharacterList* l = self.Get();
                    if (l && characterRef)
                        l->Buy(*characterRef);
                });
        });
    }
}

void ShopCharacterList::Buy(const Character& character)
{
    PlayerData* data = PlayerData::instance();
    if (!data)
        return;
    // Charge and grant come before Save, so the written profile has both; the rows Populate then
    // makes are judged against the new balance.
    Charge(character.cost, character.premiumCost);
    data->AddCharacter(character.characterName);
    data->Save();
    Populate();
}

} // namespace game
