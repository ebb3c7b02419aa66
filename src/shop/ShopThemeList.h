#pragma once
#include "shop/ShopList.h"

namespace game
{

class ThemeData;

// The theme tab: every theme of the catalog.
class ShopThemeList : public ShopList
{
public:
    void Populate() override;
    void Buy(const ThemeData& theme);
};

} // namespace game
