#pragma once

namespace game
{

class LoadoutState;

// The loadout: its stage (the preview character on the theme's lawn under the theme's sky, seen by a
// camera of its own) and its screen, wired to the state. tutorial says whether runs start with a tutorial.
// The loadout's own icons, once at start-up.
void RegisterLoadoutScreen();

void BuildLoadoutScreen(LoadoutState& state, bool tutorial);

} // namespace game
