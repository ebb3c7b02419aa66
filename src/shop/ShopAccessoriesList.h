#pragma once
#include "platform/core/Ref.h"
#include "shop/ShopList.h"

#include <string>
#include <vector>

namespace platform
{
class GameObject;
}

namespace game
{

class Character;

// The accessory tab: per character with accessories a header, then its accessories. Each row is made
// only when the one before has arrived, so the order on screen never depends on load times.
class ShopAccessoriesList : public ShopList
{
public:
    std::string headerPrefab; // loader key of the character header template

    void Populate() override;
    void Buy(const std::string& name, int cost, int premiumCost);

private:
    void LoadedCharacter(platform::GameObject* header, int c);
    void LoadedAccessory(platform::GameObject* row, int c, int a);
    void RequestHeader(int c);
    void RequestAccessory(int c, int a);

    std::vector<platform::Ref<Character>> m_CharacterList;
};

} // namespace game
