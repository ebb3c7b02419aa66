#pragma once
#include "content/track/SegmentSheet.h"

#include <string>
#include <vector>

namespace game
{

// One zone of a theme as the designer lists it: its length and the sheets of its segments.
struct ZoneSheet
{
    int length = 0;
    std::vector<SegmentSheet> segments;
};

// The two runner themes: "Day", owned from the start, and "Night", sold in the shop.
namespace ThemeContent
{
inline const std::string k_DayKey = "DayTheme";
inline const std::string k_NightKey = "NightTheme";

const std::vector<ZoneSheet>& DayZones();
const std::vector<ZoneSheet>& NightZones();
// Registers the themes (label "themeData"), their segments, clouds and icons.
void Register();
} // namespace ThemeContent

} // namespace game
