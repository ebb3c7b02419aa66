#pragma once
#include "platform/render/Color.h"

#include <array>

namespace game
{

// The colours of one theme's track: every mesh of the theme is tinted from this sheet.
struct TrackPalette
{
    platform::Color road, roadEdge, stripe, kerb, pavement, grass, grassDark, hedge;
    std::array<platform::Color, 4> walls;
    std::array<platform::Color, 3> roofs;
    platform::Color window, door, trim;
    platform::Color trunk, leaves, leavesLight, fence, lampPost, lampGlow;
    platform::Color skyTop, skyHorizon, skyBottom, fog, cloud, cloudShade;

    static const TrackPalette& Day();
    static const TrackPalette& Night();
};

} // namespace game
