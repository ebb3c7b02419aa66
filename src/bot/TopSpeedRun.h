#pragma once
#include <string>

namespace game
{

// A run for measurements: the whole game headless, a run started from the loadout's button with an
// invincible runner (nobody steers), taken to top speed and kept there for secondsAtTopSpeed, so the
// run is well under way. Frames then go on with platform::RunFrame. False when top speed was never
// reached.
bool StartTopSpeedRun(const std::string& dataDir, int seed, float secondsAtTopSpeed);

} // namespace game
