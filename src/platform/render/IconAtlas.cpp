/*
 * Draws small icons from signed-distance shapes and packs them into one RGBA atlas with mip
 * levels. Shapes are closures that combine other closures; a Canvas samples them once per pixel
 * and blends the layers in call order. Build takes the built-in icons first, then the registered
 * ones in order of registration, and gives each a cell. Save writes the result in that order, and
 * Restore accepts it only if the names still match the current list. A shared registry holds the
 * added icons and a revision counter, which isStale compares with the value noted at the last
 * Build or Restore.
 */
#include "platform/render/IconAtlas.h"

#include "platform/render/BakedAtlases.h"

#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"
#include "platform/render/Color.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace platform
{

namespace
{
using glm::vec2;
using Sdf = std::function<float(vec2)>;
constexpr float k_Pi = 3.14159265358979f;

// Signed distances in icon units (0..1, y up); negative inside.
Sdf Circle(vec2 c, float r)
{
    return [=](vec2 p) { return glm::length(p - c) - r; };
}
// h is how far along the segment the nearest point lies, clamped so that the ends become round
// caps. The ends must differ, as h divides by the squared length.
Sdf Capsule(vec2 a, vec2 b, float r)
{
    return [=](vec2 p) {
        vec2 pa = p - a, ba = b - a;
        float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
        return glm::length(pa - ba * h) - r;
    };
}
// The rounding is taken off the half size before it is added back, so the outline stays within
// half: 0.08 with round 0.04 is a core of 0.04 grown by 0.04.
Sdf Box(vec2 c, vec2 half, float round = 0.0f)
{
    return [=](vec2 p) {
        vec2 q = glm::abs(p - c) - half + vec2(round);
        return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - round;
    };
}
// Keeps the smallest squared distance to any edge and flips the sign at each edge that a ray from
// p crosses, so either winding works. Unlike in Box, round grows the shape beyond its points.
// Needs at least one point, and neighbouring points must differ because each edge divides by its
// squared length.
Sdf Polygon(std::vector<vec2> v, float round = 0.0f)
{
    return [v = std::move(v), round](vec2 p) {
        float d = glm::dot(p - v[0], p - v[0]);
        float s = 1.0f;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i)
        {
            vec2 e = v[j] - v[i], w = p - v[i];
            vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
            d = std::min(d, glm::dot(b, b));
            bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
                s = -s;
        }
        return s * std::sqrt(d) - round;
    };
}
// The thickness is split across the radius: 0.24 with thickness 0.16 covers 0.16 to 0.32 from the
// centre.
Sdf Ring(vec2 c, float r, float thickness)
{
    return [=](vec2 p) { return std::abs(glm::length(p - c) - r) - thickness * 0.5f; };
}
// The nearest part wins; with no parts the distance stays huge and nothing is painted.
Sdf Union(std::vector<Sdf> parts)
{
    return [parts = std::move(parts)](vec2 p) {
        float d = 1e9f;
        for (const auto& s : parts)
            d = std::min(d, s(p));
        return d;
    };
}
// Negating b turns it inside out, so this is the overlap of a with everything outside b.
Sdf Subtract(Sdf a, Sdf b)
{
    return [=](vec2 p) { return std::max(a(p), -b(p)); };
}
Sdf Intersect(Sdf a, Sdf b)
{
    return [=](vec2 p) { return std::max(a(p), b(p)); };
}
// Lowering each distance moves the zero line, and with it the outline, outwards by that amount.
Sdf Grow(Sdf a, float by)
{
    return [=](vec2 p) { return a(p) - by; };
}
// The shape turned by angle (radians) about the icon's centre.
Sdf Rotated(Sdf a, float angle)
{
    // Turning the sample point backwards turns the shape forwards, counter-clockwise since y
    // points up.
    float c = std::cos(-angle), s = std::sin(-angle);
    return [=](vec2 p) {
        vec2 q = p - vec2(0.5f);
        return a(vec2(c * q.x - s * q.y, s * q.x + c * q.y) + vec2(0.5f));
    };
}
// The half-plane over y, for use with Intersect: it keeps the upper part of a ring.
Sdf Above(float y)
{
    return [=](vec2 p) { return y - p.y; };
}

// One icon's pixels, composited layer over layer in premultiplied alpha.
class Canvas final : public IconPainter
{
public:
    explicit Canvas(int size) : m_Size(size), m_Pixels(static_cast<size_t>(size * size), Color::Clear()) {}

    // Later fills cover earlier ones, so call order is layer order. The colour comes in with
    // straight alpha and is multiplied by its coverage as it is blended.
    void Fill(const Sdf& shape, Color c) override
    {
        float px = 1.0f / float(m_Size);
        for (int row = 0; row < m_Size; ++row)
            for (int col = 0; col < m_Size; ++col)
            {
                // Samples at the pixel's centre; rows run down while y runs up, so row 0 lies near
                // y = 1.
                vec2 p((float(col) + 0.5f) * px, 1.0f - (float(row) + 0.5f) * px);
                // The edge is softened over one pixel: a centre on the outline is half covered,
                // one half a pixel inside fully, one half a pixel outside not at all.
                float cover = std::clamp(0.5f - shape(p) / px, 0.0f, 1.0f) * c.a;
                if (cover <= 0.0f)
                    continue;
                Color& d = m_Pixels[static_cast<size_t>(row * m_Size + col)];
                d = Color(c.r * cover + d.r * (1 - cover), c.g * cover + d.g * (1 - cover),
                          c.b * cover + d.b * (1 - cover), cover + d.a * (1 - cover));
            }
    }
    // A dark rim first, so icons read on any background.
    void Outlined(const Sdf& shape, Color fill, Color rim, float width = 0.035f) override
    {
        // The rim is painted under the whole shape and not just around it, so a translucent fill
        // would show it through.
        Fill(Grow(shape, width), rim);
        Fill(shape, fill);
    }
    const std::vector<Color>& pixels() const { return m_Pixels; }

private:
    int m_Size;
    std::vector<Color> m_Pixels;
};

const Color k_White = Color::White();
const Color k_Rim = Color::Hex(0x2A2F45, 0.85f);
const Color k_Gold = Color::Hex(0xFFC83D);
const Color k_GoldDark = Color::Hex(0xC98A12);

Sdf HeartShape(vec2 c, float s)
{
    return Union({Circle(c + vec2(-0.14f, 0.08f) * s, 0.165f * s), Circle(c + vec2(0.14f, 0.08f) * s, 0.165f * s),
                  Polygon({c + vec2(-0.29f, 0.03f) * s, c + vec2(0.0f, -0.33f) * s, c + vec2(0.29f, 0.03f) * s,
                           c + vec2(0.0f, 0.1f) * s})});
}

Sdf ArrowRight()
{
    return Union({Capsule(vec2(0.2f, 0.5f), vec2(0.62f, 0.5f), 0.07f),
                  Polygon({vec2(0.52f, 0.76f), vec2(0.84f, 0.5f), vec2(0.52f, 0.24f)}, 0.03f)});
}

struct IconDef
{
    std::string name;
    std::function<void(Canvas&)> draw;
};

// A list and not a map, because registration order decides the atlas cells and the name order
// Restore expects.
struct Registry
{
    std::vector<std::pair<std::string, IconDrawing>> icons;
    uint32_t revision = 0; // counts registrations, so a built atlas can tell it missed some
};
// The registry is constructed on the first call, so it exists for whichever code asks first.
Registry& Registered()
{
    static Registry registry;
    return registry;
}
// The counter keeps climbing across resets so an atlas built before one still reads as stale.
StaticReset s_RegistryReset([] {
    Registered().icons.clear();
    ++Registered().revision;
});

// Makes only names and closures; nothing is painted until draw is called, so IsBuiltIn and Restore
// can use the list for its names. The order is part of the saved format: adding, renaming or
// moving an icon makes Restore turn down bytes saved before.
std::vector<IconDef> Icons()
{
    std::vector<IconDef> icons;
    icons.push_back({"fishbone", [](Canvas& c) {
        std::vector<Sdf> parts = {Capsule(vec2(0.2f, 0.5f), vec2(0.74f, 0.5f), 0.045f),
                                  Polygon({vec2(0.06f, 0.7f), vec2(0.24f, 0.5f), vec2(0.06f, 0.3f)}, 0.02f),
                                  Subtract(Circle(vec2(0.78f, 0.5f), 0.13f), Circle(vec2(0.82f, 0.55f), 0.035f))};
        for (float x : {0.34f, 0.47f, 0.6f})
        {
            parts.push_back(Capsule(vec2(x, 0.5f), vec2(x - 0.07f, 0.73f), 0.035f));
            parts.push_back(Capsule(vec2(x, 0.5f), vec2(x - 0.07f, 0.27f), 0.035f));
        }
        // The eye's radius equals the default rim width of 0.035, so the grown rim closes over the
        // hole and the eye shows dark.
        c.Outlined(Union(parts), Color::Hex(0xFFF4D6), k_Rim);
    }});
    icons.push_back({"gem", [](Canvas& c) {
        Sdf body = Polygon({vec2(0.3f, 0.76f), vec2(0.7f, 0.76f), vec2(0.88f, 0.56f), vec2(0.5f, 0.14f), vec2(0.12f, 0.56f)});
        c.Outlined(body, Color::Hex(0x3FC8FF), Color::Hex(0x0B4F7A));
        // The facets reuse corners of the body so that they meet its edge; whatever they leave
        // uncovered keeps the base colour.
        c.Fill(Polygon({vec2(0.3f, 0.76f), vec2(0.7f, 0.76f), vec2(0.62f, 0.56f), vec2(0.38f, 0.56f)}), Color::Hex(0xB5F2FF));
        c.Fill(Polygon({vec2(0.62f, 0.56f), vec2(0.88f, 0.56f), vec2(0.5f, 0.14f)}), Color::Hex(0x1B93D6));
        c.Fill(Polygon({vec2(0.12f, 0.56f), vec2(0.38f, 0.56f), vec2(0.5f, 0.14f)}), Color::Hex(0x7ADFFF));
    }});
    icons.push_back({"heart", [](Canvas& c) {
        c.Outlined(HeartShape(vec2(0.5f, 0.55f), 1.2f), Color::Hex(0xFF3B5C), Color::Hex(0x7A0F22));
        c.Fill(Circle(vec2(0.35f, 0.68f), 0.06f), Color(1, 1, 1, 0.6f));
    }});
    icons.push_back({"extralife", [](Canvas& c) {
        c.Outlined(HeartShape(vec2(0.45f, 0.58f), 1.05f), Color::Hex(0xFF3B5C), Color::Hex(0x7A0F22));
        // Painted after the heart, so the badge's own rim separates the two where they overlap.
        c.Outlined(Circle(vec2(0.72f, 0.28f), 0.16f), Color::Hex(0x3DD46B), Color::Hex(0x10602A), 0.03f);
        c.Fill(Union({Capsule(vec2(0.64f, 0.28f), vec2(0.8f, 0.28f), 0.035f), Capsule(vec2(0.72f, 0.2f), vec2(0.72f, 0.36f), 0.035f)}), k_White);
    }});
    icons.push_back({"magnet", [](Canvas& c) {
        // The arc spans 0.16 to 0.32 from the centre, and the legs, 0.18 to 0.34 in x, continue
        // exactly that band downwards. Changing the ring means moving legs and tips too.
        Sdf arc = Intersect(Ring(vec2(0.5f, 0.5f), 0.24f, 0.16f), Above(0.5f));
        Sdf legs = Union({Box(vec2(0.26f, 0.4f), vec2(0.08f, 0.1f)), Box(vec2(0.74f, 0.4f), vec2(0.08f, 0.1f))});
        Sdf tips = Union({Box(vec2(0.26f, 0.22f), vec2(0.08f, 0.08f)), Box(vec2(0.74f, 0.22f), vec2(0.08f, 0.08f))});
        // One rim around all three parts comes first; outlining the two colours separately would
        // draw a dark line where legs and tips meet.
        c.Fill(Grow(Union({arc, legs, tips}), 0.035f), k_Rim);
        c.Fill(Union({arc, legs}), Color::Hex(0xF0384A));
        c.Fill(tips, Color::Hex(0xE6EAF2));
    }});
    icons.push_back({"x2", [](Canvas& c) {
        Sdf x = Union({Capsule(vec2(0.12f, 0.62f), vec2(0.36f, 0.32f), 0.055f), Capsule(vec2(0.12f, 0.32f), vec2(0.36f, 0.62f), 0.055f)});
        Sdf two = Union({Intersect(Ring(vec2(0.66f, 0.62f), 0.13f, 0.1f), Above(0.56f)),
                         Capsule(vec2(0.77f, 0.55f), vec2(0.54f, 0.26f), 0.05f), Capsule(vec2(0.54f, 0.26f), vec2(0.82f, 0.26f), 0.05f)});
        c.Outlined(Union({x, two}), k_Gold, Color::Hex(0x6B3A00), 0.04f);
    }});
    icons.push_back({"shield", [](Canvas& c) {
        Sdf body = Polygon({vec2(0.2f, 0.78f), vec2(0.5f, 0.88f), vec2(0.8f, 0.78f), vec2(0.78f, 0.46f), vec2(0.5f, 0.12f), vec2(0.22f, 0.46f)}, 0.02f);
        c.Outlined(body, Color::Hex(0x4A8CFF), Color::Hex(0x12306E));
        c.Fill(Polygon({vec2(0.5f, 0.84f), vec2(0.76f, 0.76f), vec2(0.74f, 0.47f), vec2(0.5f, 0.18f)}), Color::Hex(0x7DB0FF));
    }});
    icons.push_back({"pause", [](Canvas& c) {
        c.Fill(Union({Box(vec2(0.36f, 0.5f), vec2(0.08f, 0.26f), 0.04f), Box(vec2(0.64f, 0.5f), vec2(0.08f, 0.26f), 0.04f)}), k_White);
    }});
    icons.push_back({"play", [](Canvas& c) {
        c.Fill(Polygon({vec2(0.34f, 0.78f), vec2(0.78f, 0.5f), vec2(0.34f, 0.22f)}, 0.04f), k_White);
    }});
    icons.push_back({"settings", [](Canvas& c) {
        std::vector<Sdf> teeth = {Circle(vec2(0.5f), 0.27f)};
        // Eight teeth, 45 degrees apart. Each reaches from 0.21 to 0.39 from the centre and the
        // disc to 0.27, so they overlap without a gap.
        for (int i = 0; i < 8; ++i)
            teeth.push_back(Rotated(Box(vec2(0.5f, 0.8f), vec2(0.065f, 0.09f), 0.02f), float(i) * k_Pi / 4.0f));
        c.Fill(Subtract(Union(teeth), Circle(vec2(0.5f), 0.11f)), k_White);
    }});
    icons.push_back({"trophy", [](Canvas& c) {
        // The inline lambdas are half-planes like Above, facing other ways: this one keeps what
        // lies below 0.84, those for the handles what sticks out to the left and right of the cup.
        Sdf cup = Intersect(Circle(vec2(0.5f, 0.66f), 0.25f), [](vec2 p) { return p.y - 0.84f; });
        Sdf cupTop = Union({cup, Box(vec2(0.5f, 0.78f), vec2(0.25f, 0.06f))});
        Sdf handles = Union({Intersect(Ring(vec2(0.25f, 0.68f), 0.1f, 0.05f), [](vec2 p) { return p.x - 0.3f; }),
                             Intersect(Ring(vec2(0.75f, 0.68f), 0.1f, 0.05f), [](vec2 p) { return 0.7f - p.x; })});
        Sdf stem = Union({Box(vec2(0.5f, 0.35f), vec2(0.05f, 0.08f)), Box(vec2(0.5f, 0.2f), vec2(0.18f, 0.06f), 0.02f)});
        Sdf all = Union({cupTop, handles, stem});
        c.Outlined(all, k_Gold, Color::Hex(0x6B3A00));
        // Repaints the foot with the same box that stem contains, so the two must be changed
        // together.
        c.Fill(Box(vec2(0.5f, 0.2f), vec2(0.18f, 0.06f), 0.02f), k_GoldDark);
        c.Fill(Capsule(vec2(0.38f, 0.76f), vec2(0.4f, 0.56f), 0.025f), Color(1, 1, 1, 0.55f));
    }});
    icons.push_back({"cart", [](Canvas& c) {
        Sdf basket = Polygon({vec2(0.24f, 0.7f), vec2(0.86f, 0.7f), vec2(0.76f, 0.4f), vec2(0.32f, 0.4f)}, 0.02f);
        Sdf handle = Union({Capsule(vec2(0.08f, 0.78f), vec2(0.2f, 0.78f), 0.04f), Capsule(vec2(0.2f, 0.78f), vec2(0.32f, 0.36f), 0.04f),
                            Capsule(vec2(0.32f, 0.34f), vec2(0.78f, 0.34f), 0.035f)});
        Sdf wheels = Union({Circle(vec2(0.36f, 0.2f), 0.07f), Circle(vec2(0.72f, 0.2f), 0.07f)});
        c.Fill(Union({basket, handle, wheels}), k_White);
    }});
    const char* arrowNames[4] = {"arrow_right", "arrow_up", "arrow_left", "arrow_down"};
    // Each step is a quarter turn counter-clockwise, so the names must stay in the order right,
    // up, left, down. i is captured by value because the closure outlives the loop.
    for (int i = 0; i < 4; ++i)
        icons.push_back({arrowNames[i], [i](Canvas& c) { c.Fill(Rotated(ArrowRight(), float(i) * k_Pi * 0.5f), k_White); }});
    icons.push_back({"lock", [](Canvas& c) {
        // The legs stand at 0.16 either side of the middle and are 0.07 wide, matching the ring's
        // radius and thickness, so they carry the shackle into the body.
        Sdf shackle = Intersect(Ring(vec2(0.5f, 0.58f), 0.16f, 0.07f), Above(0.55f));
        Sdf legs = Union({Box(vec2(0.34f, 0.52f), vec2(0.035f, 0.06f)), Box(vec2(0.66f, 0.52f), vec2(0.035f, 0.06f))});
        Sdf body = Box(vec2(0.5f, 0.33f), vec2(0.25f, 0.19f), 0.05f);
        c.Fill(Subtract(Union({shackle, legs, body}), Union({Circle(vec2(0.5f, 0.36f), 0.05f), Box(vec2(0.5f, 0.27f), vec2(0.02f, 0.06f))})), k_White);
    }});
    icons.push_back({"check", [](Canvas& c) {
        c.Fill(Union({Capsule(vec2(0.2f, 0.5f), vec2(0.42f, 0.28f), 0.075f), Capsule(vec2(0.42f, 0.28f), vec2(0.8f, 0.72f), 0.075f)}), k_White);
    }});
    icons.push_back({"close", [](Canvas& c) {
        c.Fill(Union({Capsule(vec2(0.25f, 0.25f), vec2(0.75f, 0.75f), 0.075f), Capsule(vec2(0.25f, 0.75f), vec2(0.75f, 0.25f), 0.075f)}), k_White);
    }});
    icons.push_back({"star", [](Canvas& c) {
        std::vector<vec2> pts;
        for (int i = 0; i < 10; ++i)
        {
            // Starts straight up and steps 36 degrees; even points lie on the outer radius 0.4,
            // odd ones on the inner 0.17.
            float a = k_Pi * 0.5f + float(i) * k_Pi / 5.0f;
            float r = i % 2 == 0 ? 0.4f : 0.17f;
            pts.push_back(vec2(0.5f, 0.48f) + r * vec2(std::cos(a), std::sin(a)));
        }
        c.Outlined(Polygon(pts, 0.02f), k_Gold, Color::Hex(0x6B3A00));
    }});
    icons.push_back({"music", [](Canvas& c) {
        Sdf heads = Union({Circle(vec2(0.3f, 0.28f), 0.1f), Circle(vec2(0.7f, 0.34f), 0.1f)});
        // Each stem's right side lines up with that of its note head, at 0.4 and 0.8.
        Sdf stems = Union({Box(vec2(0.37f, 0.52f), vec2(0.03f, 0.24f)), Box(vec2(0.77f, 0.58f), vec2(0.03f, 0.24f))});
        Sdf beam = Polygon({vec2(0.34f, 0.7f), vec2(0.8f, 0.82f), vec2(0.8f, 0.7f), vec2(0.34f, 0.58f)});
        c.Fill(Union({heads, stems, beam}), k_White);
    }});
    // A distance of -1 everywhere covers each pixel in full, right into the corners.
    icons.push_back({"white", [](Canvas& c) { c.Fill([](vec2) { return -1.0f; }, k_White); }});
    // Eight translucent discs shrink from radius 0.48 to 0.095. Alpha builds up from 0.22 at the
    // rim to 1 - 0.78^8, about 0.86, in the middle.
    icons.push_back({"dot", [](Canvas& c) {
        // Soft round falloff for particles and glows.
        for (int i = 0; i < 8; ++i)
            c.Fill(Circle(vec2(0.5f), 0.48f - float(i) * 0.055f), Color(1, 1, 1, 0.22f));
    }});
    return icons;
}

bool IsBuiltIn(const std::string& name)
{
    for (const IconDef& icon : Icons())
        if (icon.name == name)
            return true;
    return false;
}
} // namespace

namespace IconShapes
{
// The qualified names in these wrappers are needed: a plain Circle here would find this function
// itself and call it without end.
IconShape Circle(vec2 centre, float radius) { return ::platform::Circle(centre, radius); }
IconShape Ellipse(vec2 centre, vec2 radii)
{
    // Scaled circle: not an exact distance, but close enough for coverage at icon sizes.
    float scale = std::min(radii.x, radii.y);
    // Exact along the shorter radius only. With radii 0.4 and 0.2, a point 0.04 beyond the long
    // end measures 0.02, so the edge is softer there.
    return [=](vec2 p) { return (glm::length((p - centre) / radii) - 1.0f) * scale; };
}
IconShape Capsule(vec2 a, vec2 b, float radius) { return ::platform::Capsule(a, b, radius); }
IconShape Box(vec2 centre, vec2 halfSize, float round) { return ::platform::Box(centre, halfSize, round); }
IconShape Polygon(std::vector<vec2> points, float round) { return ::platform::Polygon(std::move(points), round); }
IconShape Ring(vec2 centre, float radius, float thickness) { return ::platform::Ring(centre, radius, thickness); }
IconShape Union(std::vector<IconShape> parts) { return ::platform::Union(std::move(parts)); }
IconShape Subtract(IconShape from, IconShape cut) { return ::platform::Subtract(std::move(from), std::move(cut)); }
IconShape Intersect(IconShape a, IconShape b) { return ::platform::Intersect(std::move(a), std::move(b)); }
IconShape Rotated(IconShape shape, float angle) { return ::platform::Rotated(std::move(shape), angle); }
} // namespace IconShapes

void IconAtlas::RegisterIcon(std::string name, IconDrawing draw)
{
    // Refused before the revision moves, so a rejected name doesn't make built atlases stale.
    if (IsBuiltIn(name))
    {
        Log::Warning("IconAtlas: \"" + name + "\" is a built-in icon and keeps its drawing");
        return;
    }
    Registry& registry = Registered();
    // Adding and replacing both change what a build would draw, so both count.
    ++registry.revision;
    for (auto& [existing, drawing] : registry.icons)
        if (existing == name)
        {
            // Replaced in place, so the icon keeps its position in the order.
            drawing = std::move(draw);
            return;
        }
    registry.icons.emplace_back(std::move(name), std::move(draw));
}

// An atlas that was never built is not called stale.
bool IconAtlas::isStale() const { return isBuilt() && m_BuiltRegistration != Registered().revision; }

void IconAtlas::Build(int iconSize)
{
    std::vector<IconDef> icons = Icons();
    // The closure refers to the drawing inside the registry, so a drawing must not register icons
    // while Build runs: the list could move under it.
    for (const auto& [name, draw] : Registered().icons)
        icons.push_back({name, [&draw = draw](Canvas& c) { draw(c); }});
    m_BuiltRegistration = Registered().revision;
    m_IconSize = std::max(8, iconSize);
    const int cell = m_IconSize + 4; // transparent gutter keeps filtering from bleeding
    // Room for at least eight cells, rounded up to a power of two. Icon size 64 makes cells of 68,
    // so 544 becomes 1024 and 15 icons fit a row.
    m_Width = 1;
    while (m_Width < cell * 8)
        m_Width *= 2;
    int perRow = m_Width / cell;
    // Rounds up, so a partly filled last row counts: 23 icons at 15 per row need 2 rows, 136
    // pixels, and the height becomes 256.
    int rows = (static_cast<int>(icons.size()) + perRow - 1) / perRow;
    m_Height = 1;
    while (m_Height < rows * cell)
        m_Height *= 2;
    m_Pixels.assign(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height) * 4, 0);
    m_Rects.clear();
    m_Order.clear();
    for (size_t i = 0; i < icons.size(); ++i)
    {
        Canvas canvas(m_IconSize);
        icons[i].draw(canvas);
        // Two pixels of the gutter go on each side. With 15 cells of 68 per row, icon 16 is second
        // in the second row and starts at 70, 70.
        int x0 = static_cast<int>(i) % perRow * cell + 2, y0 = static_cast<int>(i) / perRow * cell + 2;
        const auto& px = canvas.pixels();
        for (int y = 0; y < m_IconSize; ++y)
            for (int x = 0; x < m_IconSize; ++x)
            {
                const Color& c = px[static_cast<size_t>(y * m_IconSize + x)];
                uint8_t* d = &m_Pixels[(static_cast<size_t>(y0 + y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x0 + x)) * 4];
                // Rounds to the nearest byte. The colours stay premultiplied, so the atlas has to
                // be blended that way.
                auto q = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
                d[0] = q(c.r);
                d[1] = q(c.g);
                d[2] = q(c.b);
                d[3] = q(c.a);
            }
        // Half a texel inside so bilinear sampling stays within the icon.
        IconRect r;
        // With x0 70, size 64 and width 1024, u runs from 70.5 / 1024 to 133.5 / 1024, the centres
        // of the first and last texel.
        r.u0 = (float(x0) + 0.5f) / float(m_Width);
        r.v0 = (float(y0) + 0.5f) / float(m_Height);
        r.u1 = (float(x0 + m_IconSize) - 0.5f) / float(m_Width);
        r.v1 = (float(y0 + m_IconSize) - 0.5f) / float(m_Height);
        m_Rects[icons[i].name] = r;
        m_Order.push_back(icons[i].name);
    }
    // Comes after the loop because the levels are made from the finished pixels.
    m_Mips = MipChain::Build(m_Width, m_Height, 4, m_Pixels);
    ++m_Revision;
}

void IconAtlas::Save(ByteWriter& out) const
{
    out.Put(static_cast<int32_t>(m_Width));
    out.Put(static_cast<int32_t>(m_Height));
    out.Put(static_cast<int32_t>(m_IconSize));
    out.PutArray(m_Pixels);
    out.Put(static_cast<uint64_t>(m_Mips.size()));
    for (const MipLevel& level : m_Mips)
    {
        out.Put(static_cast<int32_t>(level.width));
        out.Put(static_cast<int32_t>(level.height));
        out.PutArray(level.pixels);
    }
    out.Put(static_cast<uint64_t>(m_Order.size()));
    // Goes by m_Order and not by the rectangle map, since Restore compares the names one after
    // another.
    for (const std::string& name : m_Order)
    {
        out.PutString(name);
        out.Put(m_Rects.at(name));
    }
}

// Reads in the order Save writes. Results stay in locals until the last check has passed, so a
// false return leaves the atlas as it was.
bool IconAtlas::Restore(ByteReader& in)
{
    int32_t width = 0, height = 0, iconSize = 0;
    std::vector<uint8_t> pixels;
    uint64_t count = 0;
    if (!in.Get(width) || !in.Get(height) || !in.Get(iconSize) || !in.GetArray(pixels) || width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    // Each level halves the one above, down to a single pixel, as MipChain makes them.
    std::vector<MipLevel> mips;
    uint64_t levels = 0;
    // A side that fits 32 bits can't be halved more than 31 times, so a larger count is damage.
    if (!in.Get(levels) || levels > 32)
        return false;
    for (int w = width, h = height; w > 1 || h > 1;)
    {
        // The full-size image is not among the levels. 1024 by 256 expects 512 by 128 first and
        // ends at 1 by 1 with the tenth; the shorter side waits at 1.
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        MipLevel& level = mips.emplace_back();
        int32_t storedWidth = 0, storedHeight = 0;
        // The count is tested first, so that with too few levels the data behind them isn't read
        // as another one.
        if (mips.size() > levels || !in.Get(storedWidth) || !in.Get(storedHeight) || storedWidth != w ||
            storedHeight != h || !in.GetArray(level.pixels) ||
            level.pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
            return false;
        level.width = w;
        level.height = h;
    }
    // Also refuses surplus levels, which would leave the reader short of the name list.
    if (mips.size() != levels || !in.Get(count))
        return false;
    // The names in the order a build would draw them now: anything else is out of date.
    std::vector<std::string> expected;
    for (const IconDef& icon : Icons())
        expected.push_back(icon.name);
    for (const auto& [name, draw] : Registered().icons)
        expected.push_back(name);
    if (count != expected.size())
        return false;
    std::unordered_map<std::string, IconRect> rects;
    for (const std::string& name : expected)
    {
        std::string stored;
        IconRect rect;
        // Position counts as well as name: the same icons in another order are refused.
        if (!in.GetString(stored) || stored != name || !in.Get(rect))
            return false;
        rects[name] = rect;
    }
    m_Rects = std::move(rects);
    m_Order = std::move(expected);
    m_Pixels = std::move(pixels);
    m_Mips = std::move(mips);
    m_Width = width;
    m_Height = height;
    m_IconSize = iconSize;
    // The names were just matched against the registry, so the restored atlas counts as up to
    // date.
    m_BuiltRegistration = Registered().revision;
    ++m_Revision;
    return true;
}

// Gives null for an unknown name. The pointer leads into the table that Build and Restore replace,
// so it must be looked up again after either.
const IconRect* IconAtlas::Find(std::string_view name) const
{
    auto it = m_Rects.find(std::string(name));
    return it == m_Rects.end() ? nullptr : &it->second;
}

std::vector<std::string> IconAtlas::names() const { return m_Order; }

} // namespace platform
