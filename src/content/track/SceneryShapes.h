#pragma once
#include "content/track/TrackPalette.h"
#include "platform/render/Mesh.h"

namespace game
{

// How closely a piece is seen. FAR pieces are seen from far down the street, where the fronts
// turned to the road are edge-on and small parts are a pixel or two: they keep every outline and
// colour a distant eye sees, with fewer faces.
enum class Detail
{
    NEAR,
    FAR,
};

// The roadside pieces of a theme, each built at the origin with its front facing -z and its base on
// y = 0; segment models are combined from them. A FAR piece fits inside the NEAR one.
class SceneryShapes
{
public:
    static platform::Mesh House(const TrackPalette& palette, int variant, Detail detail = Detail::NEAR);
    // Two storeys with a striped awning, standing close to the pavement.
    static platform::Mesh Shop(const TrackPalette& palette, int variant, Detail detail = Detail::NEAR);
    static platform::Mesh RoundTree(const TrackPalette& palette, float height, Detail detail = Detail::NEAR);
    static platform::Mesh PineTree(const TrackPalette& palette, float height, Detail detail = Detail::NEAR);
    // Fewer faces, for the backdrop far from the road.
    static platform::Mesh DistantPine(const TrackPalette& palette, float height, Detail detail = Detail::NEAR);
    static platform::Mesh Bush(const TrackPalette& palette, float size, Detail detail = Detail::NEAR);
    // A picket fence running along z for length units, its face towards -x.
    static platform::Mesh Fence(const TrackPalette& palette, float length, Detail detail = Detail::NEAR);
    // A hedge running along z for length units.
    static platform::Mesh Hedge(const TrackPalette& palette, float length);
    // Its arm and light reach towards the street (-z).
    static platform::Mesh Lamp(const TrackPalette& palette, Detail detail = Detail::NEAR);
    static platform::Mesh Bench(const TrackPalette& palette, Detail detail = Detail::NEAR);
};

} // namespace game
