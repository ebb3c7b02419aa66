#pragma once

namespace game
{

// The orange tabby everyone starts with: its template, icon and accessories.
void RegisterRustyPaws();

} // namespace game
