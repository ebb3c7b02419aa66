#pragma once

namespace game
{

class ConsumableDatabase;

// Registers the four power-up pickups, their run-screen icon and activation effect, and fills the
// catalog the runner scene hands to the game manager and the track.
void RegisterPowerups();
ConsumableDatabase& PowerupCatalog();

} // namespace game
