#pragma once

namespace game
{

class MissionUI;

namespace screens
{

// The loader templates of the mission list: "MissionEntry" (a row) and "AddMissionButton" (the slot).
void RegisterMissionTemplates();

// The mission list as a popup over the menus, hidden until opened; "CloseMissionsButton" closes it.
MissionUI* BuildMissionScreen(int sortOrder);

} // namespace screens
} // namespace game
