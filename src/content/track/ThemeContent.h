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

// The two runner themes: "Day", owned from the start, and "Night", sold in the shop; and the
// tutorial's theme in the look of Day, outside the catalog.
namespace ThemeContent
{
inline const std::string k_DayKey = "DayTheme";
inline const std::string k_NightKey = "NightTheme";
inline const std::string k_TutorialKey = "TutorialTheme";

const std::vector<ZoneSheet>& DayZones();
const std::vector<ZoneSheet>& NightZones();
const std::vector<ZoneSheet>& TutorialZones();
// Registers the themes (the catalog's under the label "themeData"), their segments, clouds and icons.
void Register();
} // namespace ThemeContent

} // namespace game
