#pragma once
#include "platform/audio/StepSequencer.h"

#include <array>

namespace game
{

// The game's tunes as sequencer sheets. Rendering them is left to the caller (GameMusic bakes them).
platform::StepSequencer MenuTheme();
// The run's three layers, one tempo and one length, so they stay in step bar for bar.
std::array<platform::StepSequencer, 3> RunLayers();
platform::StepSequencer GameOverTheme();

} // namespace game
