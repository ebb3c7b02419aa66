#pragma once

namespace game
{

// The race's icons: "race_robot" (the watcher's face), "stopwatch", "sunburst" (rays behind a result).
void RegisterRaceIcons();

} // namespace game
