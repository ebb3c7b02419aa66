#pragma once
#include <cstdint>

namespace game
{

// The watcher robot's phase.
enum class RobotStates : int32_t
{
    Counting = 0,
    Inspecting = 1,
};

} // namespace game
