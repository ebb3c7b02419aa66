#pragma once

namespace game
{

class LoadoutState;
class SettingPopup;

namespace screens
{

// The settings popup with its delete-data confirmation, hidden until opened; loadout may be null
// (over the start screen). sortOrder puts it above the screen that opens it.
SettingPopup* BuildSettingsScreen(LoadoutState* loadout, int sortOrder);

} // namespace screens
} // namespace game
