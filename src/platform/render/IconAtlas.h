#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform
{

// Where an icon sits in the atlas: uvs with v0 at the icon's top row.
struct IconRect
{
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// The game's icons drawn as vector shapes into one RGBA atlas (premultiplied alpha) at start-up,
// looked up by name. Plain white icons (pause, arrows, close...) take their colour from the tint.
class IconAtlas
{
public:
    // iconSize is the edge of each icon in pixels.
    void Build(int iconSize = 96);
    bool isBuilt() const { return !m_Pixels.empty(); }
    // Null for unknown names.
    const IconRect* Find(std::string_view name) const;
    std::vector<std::string> names() const;

    int width() const { return m_Width; }
    int height() const { return m_Height; }
    int iconSize() const { return m_IconSize; }
    const std::vector<uint8_t>& pixels() const { return m_Pixels; }
    uint32_t revision() const { return m_Revision; }

private:
    std::unordered_map<std::string, IconRect> m_Rects;
    std::vector<std::string> m_Order;
    std::vector<uint8_t> m_Pixels;
    int m_Width = 0;
    int m_Height = 0;
    int m_IconSize = 0;
    uint32_t m_Revision = 0;
};

} // namespace platform
