#pragma once

namespace platform
{

// Runs one whole frame of the engine with the given unscaled frame time, phase by phase.
void RunFrame(float unscaledDeltaTime);

// The longest frame time the game sees; a longer stall is felt as a slow frame, not a jump.
inline constexpr float k_MaximumDeltaTime = 1.0f / 3.0f;

} // namespace platform
