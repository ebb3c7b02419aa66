#pragma once

namespace platform
{
class Camera;
}

namespace game
{

class LoadoutState;

// The loadout's own icons, once at start-up.
void RegisterLoadoutScreen();

// The loadout: its stage (the preview character on the theme's lawn under the theme's sky, seen by a
// camera of its own that stands in for worldCamera while it shows) and its screen, wired to the state.
// tutorial says whether runs start with a tutorial.
void BuildLoadoutScreen(LoadoutState& state, bool tutorial, platform::Camera* worldCamera);

} // namespace game
