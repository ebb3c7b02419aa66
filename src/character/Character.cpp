/*
 * Switches a model's accessory objects so that at most one shows; an empty entry is skipped but
 * still takes up its number.
 */
#include "character/Character.h"

#include "platform/core/GameObject.h"
#include "progress/PlayerData.h"

namespace game
{

void Character::SetupAccesory(int accessory)
{
    int used = PlayerData::instance() ? PlayerData::instance()->usedAccessory : accessory;
    for (size_t i = 0; i < accessories.size(); ++i)
        if (CharacterAccessories* item = accessories[i].Get())
            item->gameObject().SetActive(static_cast<int>(i) == used);
}

} // namespace game
