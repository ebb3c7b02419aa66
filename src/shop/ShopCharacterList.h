#pragma once
#include "shop/ShopList.h"

namespace game
{

class Character;

// The character tab: every character of the catalog.
class ShopCharacterList : public ShopList
{
public:
    void Populate() override;
    void Buy(const Character& character);
};

} // namespace game
