#pragma once

namespace game
{

// The scene "shop" and its row templates ("ShopItemRow", "ShopHeaderRow").
void RegisterShopScreen();

} // namespace game
