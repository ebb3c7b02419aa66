#pragma once
#include <string>

namespace game
{

// Loader keys of the obstacle templates; each template's object is named after its key.
namespace ObstacleKeys
{
inline const std::string k_Barricade = "Barricade"; // one lane, jump it or change lane
inline const std::string k_LowBarrier = "LowBarrier"; // all lanes, jump it
inline const std::string k_HighBar = "HighBar";       // all lanes, slide under it
inline const std::string k_PatrolDog = "PatrolDog";   // sweeps across the lanes
inline const std::string k_FishTin = "FishTin";       // rolls at the runner
} // namespace ObstacleKeys

// Registers the obstacle templates shared by every theme.
void RegisterObstacles();

} // namespace game
