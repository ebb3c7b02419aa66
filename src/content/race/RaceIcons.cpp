/*
 * Registers three icons as painter functions that combine simple shapes in a unit square with y
 * pointing up. Later fills cover earlier ones, so each painter works from the back to the front.
 */
#include "content/race/RaceIcons.h"

#include "platform/render/IconAtlas.h"

#include <vector>

namespace game
{

using namespace platform;
using namespace platform::IconShapes;
using glm::vec2;

void RegisterRaceIcons()
{
    // Captured by copy, so the painters can run after this function has returned.
    const Color rim = Color::Hex(0x2A2F45, 0.9f);
    IconAtlas::RegisterIcon("race_robot", [rim](IconPainter& p) {
        p.Outlined(Union({Box(vec2(0.5f, 0.46f), vec2(0.34f, 0.28f), 0.1f), Capsule(vec2(0.5f, 0.74f), vec2(0.5f, 0.86f), 0.025f),
                          Circle(vec2(0.5f, 0.88f), 0.06f), Ellipse(vec2(0.14f, 0.46f), vec2(0.05f, 0.1f)),
                          Ellipse(vec2(0.86f, 0.46f), vec2(0.05f, 0.1f))}),
                   Color::Hex(0xF4EBDD), rim);
        p.Fill(Box(vec2(0.5f, 0.47f), vec2(0.25f, 0.17f), 0.07f), Color::Hex(0x1E2336));
        p.Fill(Union({Ellipse(vec2(0.39f, 0.51f), vec2(0.05f, 0.065f)), Ellipse(vec2(0.61f, 0.51f), vec2(0.05f, 0.065f))}),
               Color::Hex(0x8FF3FF));
        // The box removes the ring from y = 0.45 up, which is its centre, so the lower half is
        // left as a smile.
        p.Fill(Subtract(Ring(vec2(0.5f, 0.45f), 0.1f, 0.025f), Box(vec2(0.5f, 0.52f), vec2(0.2f, 0.07f))), Color::Hex(0x8FF3FF));
        p.Fill(Circle(vec2(0.5f, 0.88f), 0.035f), Color::Hex(0x3DFF6E));
    });
    IconAtlas::RegisterIcon("stopwatch", [rim](IconPainter& p) {
        p.Outlined(Union({Circle(vec2(0.5f, 0.44f), 0.33f), Box(vec2(0.5f, 0.84f), vec2(0.08f, 0.05f), 0.02f),
                          Capsule(vec2(0.8f, 0.74f), vec2(0.86f, 0.8f), 0.04f)}),
                   Color::Hex(0xFFD23F), rim);
        p.Fill(Circle(vec2(0.5f, 0.44f), 0.25f), Color::White());
        p.Fill(Union({Capsule(vec2(0.5f, 0.44f), vec2(0.5f, 0.62f), 0.03f), Capsule(vec2(0.5f, 0.44f), vec2(0.63f, 0.37f), 0.03f)}),
               Color::Hex(0x2A2F45));
    });
    IconAtlas::RegisterIcon("sunburst", [](IconPainter& p) {
        std::vector<IconShape> rays;
        // Twelve wedges, each turned a further 30 degrees (0.5235988 radians), fill the full
        // circle with gaps between them. The circle then trims their flat ends to a round edge.
        for (int i = 0; i < 12; ++i)
            rays.push_back(Rotated(Polygon({vec2(0.5f, 0.5f), vec2(0.455f, 1.0f), vec2(0.545f, 1.0f)}), float(i) * 0.5235988f));
        p.Fill(Intersect(Union(rays), Circle(vec2(0.5f), 0.5f)), Color::White());
    });
}

} // namespace game
