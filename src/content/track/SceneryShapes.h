#pragma once
#include "content/track/TrackPalette.h"
#include "platform/render/Mesh.h"

namespace game
{

// The roadside pieces of a theme, each built at the origin with its front facing -z and its base on
// y = 0; segment models are combined from them.
class SceneryShapes
{
public:
    static platform::Mesh House(const TrackPalette& palette, int variant);
    // Two storeys with a striped awning, standing close to the pavement.
    static platform::Mesh Shop(const TrackPalette& palette, int variant);
    static platform::Mesh RoundTree(const TrackPalette& palette, float height);
    static platform::Mesh PineTree(const TrackPalette& palette, float height);
    // Fewer faces, for the backdrop far from the road.
    static platform::Mesh DistantPine(const TrackPalette& palette, float height);
    static platform::Mesh Bush(const TrackPalette& palette, float size);
    // A picket fence running along z for length units, its face towards -x.
    static platform::Mesh Fence(const TrackPalette& palette, float length);
    // A hedge running along z for length units.
    static platform::Mesh Hedge(const TrackPalette& palette, float length);
    // Its arm and light reach towards the street (-z).
    static platform::Mesh Lamp(const TrackPalette& palette);
    static platform::Mesh Bench(const TrackPalette& palette);
};

} // namespace game
