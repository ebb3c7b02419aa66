/*
 * Holds the colour sheets of the two themes, each built on the first call and then shared by
 * reference for the rest of the program. The values are matched to the fields of TrackPalette by
 * position alone, so a field added or moved in the struct must be added or moved in both sheets.
 */
#include "content/track/TrackPalette.h"

namespace game
{

using platform::Color;

const TrackPalette& TrackPalette::Day()
{
    // Fog and horizon share 0xBFE3F5, so what fades into the fog meets the sky without an edge.
    // Change both together.
    static const TrackPalette s_Day{
        Color::Hex(0x5E6470), Color::Hex(0x4E535D), Color::Hex(0xF4F1E6), Color::Hex(0xE8E2D4), Color::Hex(0xD9C9A8),
        Color::Hex(0x7CCB5B), Color::Hex(0x69B84C), Color::Hex(0x3E9B4F),
        {Color::Hex(0xF6D7A7), Color::Hex(0xF2A7A0), Color::Hex(0xA8D8EA), Color::Hex(0xFFF1C9)},
        {Color::Hex(0xD9534F), Color::Hex(0x4F7CAC), Color::Hex(0x8E5A3C)},
        Color::Hex(0x7FC8F8), Color::Hex(0x8B5A2B), Color::Hex(0xFFFFFF),
        Color::Hex(0x8B5A2B), Color::Hex(0x2E9E5B), Color::Hex(0x56C271), Color::Hex(0xFFFFFF), Color::Hex(0x444A55),
        Color::Hex(0xFFF2B3),
        Color::Hex(0x3C93E8), Color::Hex(0xBFE3F5), Color::Hex(0xE3F1E0), Color::Hex(0xBFE3F5), Color::Hex(0xFFFFFF),
        Color::Hex(0xDCE8F5)};
    return s_Day;
}

// The fog, 0x2E2756, lies between the horizon and the bottom of the sky in each channel, so
// distant track sinks into the dark.
const TrackPalette& TrackPalette::Night()
{
    // Lit windows and lamps carry the night: the scene light stays the same, so the dark parts are
    // dark in their own colour.
    static const TrackPalette s_Night{
        Color::Hex(0x2E3247), Color::Hex(0x262938), Color::Hex(0xC9D3FF), Color::Hex(0x8A8FB5), Color::Hex(0x5B5E86),
        Color::Hex(0x2F5B57), Color::Hex(0x284E4B), Color::Hex(0x1F4540),
        {Color::Hex(0x5A4E8C), Color::Hex(0x3F5C8C), Color::Hex(0x7A4E7E), Color::Hex(0x4C6B7A)},
        {Color::Hex(0x2A2446), Color::Hex(0x1F2E4A), Color::Hex(0x402A3E)},
        Color::Hex(0xFFD86B), Color::Hex(0x3A2A3A), Color::Hex(0xB8B6E0),
        Color::Hex(0x3B2C2C), Color::Hex(0x1E5C4A), Color::Hex(0x2C7A5E), Color::Hex(0x9C98C8), Color::Hex(0x2A2C3A),
        Color::Hex(0xFFE58A),
        Color::Hex(0x0B1033), Color::Hex(0x3B2F6B), Color::Hex(0x1A1438), Color::Hex(0x2E2756), Color::Hex(0x8B84C4),
        Color::Hex(0x6A639E)};
    return s_Night;
}

} // namespace game
