#pragma once
#include "content/track/TrackPalette.h"

#include <string>
#include <vector>

namespace game
{

namespace PickupKeys
{
inline const std::string k_Fishbone = "Fishbone"; // the regular coin
inline const std::string k_GemFish = "GemFish";   // the premium pickup; its object has the same name
} // namespace PickupKeys

// Registers the coin and the premium pickup shared by every theme.
void RegisterPickups();
// Registers a theme's three cloud templates, keyed prefix + kind, and returns their keys.
std::vector<std::string> RegisterClouds(const std::string& prefix, const TrackPalette& palette);

} // namespace game
