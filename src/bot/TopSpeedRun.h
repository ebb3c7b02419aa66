#pragma once
#include <string>

namespace game
{

// The whole game headless on the runner's scene, as the app starts it for a seed: for measurements
// and for tests that play it through. With the autopilot when asked.
void StartHeadlessGame(const std::string& dataDir, int seed, bool withAutopilot);

// A run for measurements: the game headless, an ordinary run (the tutorial counted as done) started from the loadout's button with an
// invincible runner (nobody steers), taken to top speed and kept there for secondsAtTopSpeed, so the
// run is well under way. Frames then go on with platform::RunFrame. False when top speed was never
// reached.
bool StartTopSpeedRun(const std::string& dataDir, int seed, float secondsAtTopSpeed);

} // namespace game
