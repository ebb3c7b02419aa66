#pragma once

namespace game
{

// Clover, a cream bunny with long ears and a cotton tail, sold in the shop: its template, icon and accessory.
void RegisterClover();

} // namespace game
