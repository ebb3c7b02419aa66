#pragma once

namespace game
{

// The grey masked raccoon with a ringed tail, sold in the shop: its template, icon and accessories.
void RegisterRaccoon();

} // namespace game
