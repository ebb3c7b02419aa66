#pragma once
#include "platform/render/Color.h"
#include "platform/render/MipChain.h"

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform
{

class ByteWriter;
class ByteReader;

// Where an icon sits in the atlas: uvs with v0 at the icon's top row.
struct IconRect
{
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// A shape as a signed distance in icon units (0..1, y up), negative inside.
using IconShape = std::function<float(glm::vec2)>;

// What an icon's drawing paints on: shapes composited layer over layer.
class IconPainter
{
public:
    virtual ~IconPainter() = default;
    virtual void Fill(const IconShape& shape, Color color) = 0;
    // A dark rim under the fill, so the icon reads on any background.
    virtual void Outlined(const IconShape& shape, Color fill, Color rim, float width = 0.035f) = 0;
};
using IconDrawing = std::function<void(IconPainter&)>;

// Building blocks for icons that content registers.
namespace IconShapes
{
IconShape Circle(glm::vec2 centre, float radius);
IconShape Ellipse(glm::vec2 centre, glm::vec2 radii);
IconShape Capsule(glm::vec2 a, glm::vec2 b, float radius);
IconShape Box(glm::vec2 centre, glm::vec2 halfSize, float round = 0.0f);
IconShape Polygon(std::vector<glm::vec2> points, float round = 0.0f);
IconShape Ring(glm::vec2 centre, float radius, float thickness);
IconShape Union(std::vector<IconShape> parts);
IconShape Subtract(IconShape from, IconShape cut);
IconShape Intersect(IconShape a, IconShape b);
// Turned by angle (radians) about the icon's centre.
IconShape Rotated(IconShape shape, float angle);
} // namespace IconShapes

// The game's icons drawn as vector shapes into one RGBA atlas (premultiplied alpha) at start-up,
// looked up by name. Plain white icons (pause, arrows, close...) take their colour from the tint.
class IconAtlas
{
public:
    // iconSize is the edge of each icon in pixels.
    void Build(int iconSize = 96);
    bool isBuilt() const { return m_Width > 0; }
    // Null for unknown names.
    const IconRect* Find(std::string_view name) const;
    std::vector<std::string> names() const;

    // Adds an icon that every later Build draws after the built-in ones. Registering a name again
    // replaces its drawing; a built-in name is refused with a warning. Cleared with the engine's
    // static state, so content registers its icons on every start.
    static void RegisterIcon(std::string name, IconDrawing draw);
    // True when icons were registered after this atlas was built; Build again to include them.
    bool isStale() const;

    int width() const { return m_Width; }
    int height() const { return m_Height; }
    int iconSize() const { return m_IconSize; }
    const std::vector<uint8_t>& pixels() const { return m_Pixels; }
    // The smaller levels for sampling minified icons, made with the atlas (and baked with it), so
    // a start does not make them.
    const std::vector<MipLevel>& mips() const { return m_Mips; }
    // Frees the pixels once a renderer has its own copy; the icons' places stay for layout.
    void ReleasePixels()
    {
        std::vector<uint8_t>().swap(m_Pixels);
        std::vector<MipLevel>().swap(m_Mips);
    }
    uint32_t revision() const { return m_Revision; }

    // The built atlas as bytes, and back: false on damaged bytes or when the icons registered
    // now are not the ones it holds. See BakedAtlases.
    void Save(ByteWriter& out) const;
    bool Restore(ByteReader& in);

private:
    std::unordered_map<std::string, IconRect> m_Rects;
    std::vector<std::string> m_Order;
    std::vector<uint8_t> m_Pixels;
    std::vector<MipLevel> m_Mips;
    int m_Width = 0;
    int m_Height = 0;
    int m_IconSize = 0;
    uint32_t m_Revision = 0;
    uint32_t m_BuiltRegistration = 0;
};

} // namespace platform
