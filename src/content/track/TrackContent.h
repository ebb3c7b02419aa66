#pragma once

namespace game
{

// Registers the runner's track: themes, segments, obstacles, pickups, clouds and the gallery scenes.
void RegisterTrackContent();

} // namespace game
