#pragma once
#include "platform/render/Color.h"
#include "platform/render/FontAtlas.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace platform
{

class IconAtlas;

// A screen rectangle in pixels, origin bottom-left, y up (as touches are).
struct UiRect
{
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float right() const { return x + width; }
    float top() const { return y + height; }
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < top(); }
    UiRect Intersect(const UiRect& o) const;
    UiRect Inset(float by) const { return UiRect{x + by, y + by, width - 2 * by, height - 2 * by}; }
};

struct PanelStyle
{
    Color fill = Color::White();
    float radius = 0;
    Color outline = Color::Clear();
    float outlineWidth = 0;       // drawn inside the rect
    Color shadow = Color::Clear();
    glm::vec2 shadowOffset = glm::vec2(0, -6);
    float shadowBlur = 12;
};

enum class TextAlign
{
    LEFT,
    CENTER,
    RIGHT,
};

enum class TextVerticalAlign
{
    TOP,
    MIDDLE,
    BOTTOM,
};

struct TextStyle
{
    float size = 32; // pixel height of the font
    Color color = Color::White();
    FontStyle font = FontStyle::REGULAR;
    TextAlign align = TextAlign::LEFT;
    TextVerticalAlign verticalAlign = TextVerticalAlign::MIDDLE;
    bool wrap = false;      // break lines at the rect's width
    bool clipToRect = false; // otherwise text may overflow its rect
    Color shadow = Color::Clear();
    glm::vec2 shadowOffset = glm::vec2(0, -2);
};

enum class UiVertexKind : uint8_t
{
    SHAPE = 0, // rounded rectangle by distance: uv is the offset from its centre in pixels
    TEXT = 1,  // font atlas distance field
    ICON = 2,  // icon atlas colour
};

struct UiVertex
{
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 shape; // SHAPE: half width, half height, corner radius, edge softness
    uint32_t color;  // RGBA8, straight alpha
    float kind;
};

// The UI drawn this frame, in submission order, already turned into clipped quads for one draw
// call. Fonts and icons must outlive the list.
class UiDrawList
{
public:
    UiDrawList(const FontAtlas* fonts = nullptr, const IconAtlas* icons = nullptr) : m_Fonts(fonts), m_Icons(icons) {}
    void SetAtlases(const FontAtlas* fonts, const IconAtlas* icons);

    void AddPanel(const UiRect& rect, const PanelStyle& style);
    void AddRect(const UiRect& rect, Color color, float radius = 0);
    // Returns the laid-out size of the text.
    glm::vec2 AddText(std::string_view utf8, const UiRect& rect, const TextStyle& style);
    // Unknown names draw nothing, log one warning per name and return false.
    bool AddSprite(std::string_view iconName, const UiRect& rect, Color tint = Color::White());

    // Everything added until the matching PopClip is cut to rect (intersected with outer clips).
    void PushClip(const UiRect& rect);
    void PopClip();
    UiRect currentClip() const;

    // Keeps the storage; call at the start of a frame.
    void Clear();
    const std::vector<UiVertex>& vertices() const { return m_Vertices; }
    const std::vector<uint32_t>& indices() const { return m_Indices; }
    size_t quadCount() const { return m_Vertices.size() / 4; }
    const FontAtlas* fonts() const { return m_Fonts; }
    const IconAtlas* icons() const { return m_Icons; }

private:
    // An axis-aligned quad with attributes linear in position, cut to the current clip.
    void AddQuad(const UiRect& rect, glm::vec2 uvBottomLeft, glm::vec2 uvTopRight, const glm::vec4& shape,
                 Color color, UiVertexKind kind);
    void AddShape(const UiRect& rect, float radius, float softness, Color color);
    void AddTextRun(const TextLayout& layout, const UiRect& rect, const TextStyle& style, glm::vec2 offset, Color color);

    const FontAtlas* m_Fonts = nullptr;
    const IconAtlas* m_Icons = nullptr;
    std::vector<UiVertex> m_Vertices;
    std::vector<uint32_t> m_Indices;
    std::vector<UiRect> m_Clips;
    std::unordered_set<std::string> m_WarnedIcons;
    TextLayout m_Layout; // reused by every AddText
};

} // namespace platform
