#pragma once
#include "consumables/ConsumableType.h"
#include "shop/ShopList.h"

#include <vector>

namespace game
{

// The power-up tab: one row per kind in the catalog, with the number in stock.
class ShopItemList : public ShopList
{
public:
    static const std::vector<ConsumableType> s_ConsumablesTypes;

    void Populate() override;
    void Buy(ConsumableType type);
};

} // namespace game
