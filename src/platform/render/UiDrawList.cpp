/*
 * Turns panels, text and icons into one shared vertex and index array. Each ends in AddQuad, which
 * drops empty or fully transparent quads and cuts the rest to the current clip here, so a clip
 * change needs no separate draw call. AddShape feeds it rounded rectangles and AddTextRun one quad
 * per glyph. Clips form a stack, so each PushClip needs its PopClip before later items are added.
 */
#include "platform/render/UiDrawList.h"

#include "platform/core/Log.h"
#include "platform/render/IconAtlas.h"

#include <algorithm>

namespace platform
{

namespace
{
// With no clip pushed, the clip runs from -1e9 to 1e9 on both axes.
constexpr float k_NoClip = 1e9f;
}

UiRect UiRect::Intersect(const UiRect& o) const
{
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(right(), o.right()), y1 = std::min(top(), o.top());
    // Rectangles that lie apart would give a negative size: spans 0..10 and 20..30 give 10 - 20,
    // held at 0 so that IsEmpty reports it.
    return UiRect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void UiDrawList::SetAtlases(const FontAtlas* fonts, const IconAtlas* icons)
{
    m_Fonts = fonts;
    m_Icons = icons;
}

// The atlases and the set of warned icon names stay, so a missing icon is not logged again each
// frame.
void UiDrawList::Clear()
{
    m_Vertices.clear();
    m_Indices.clear();
    m_Clips.clear();
}

// The stored rectangle is already cut by the outer clips, so the top entry alone is the clip in
// force and popping brings back the outer one.
void UiDrawList::PushClip(const UiRect& rect) { m_Clips.push_back(currentClip().Intersect(rect)); }

void UiDrawList::PopClip()
{
    if (m_Clips.empty())
    {
        Log::Error("UiDrawList: PopClip without PushClip");
        return;
    }
    m_Clips.pop_back();
}

UiRect UiDrawList::currentClip() const
{
    return m_Clips.empty() ? UiRect{-k_NoClip, -k_NoClip, 2 * k_NoClip, 2 * k_NoClip} : m_Clips.back();
}

void UiDrawList::AddQuad(const UiRect& rect, glm::vec2 uv0, glm::vec2 uv1, const glm::vec4& shape, Color color,
                         UiVertexKind kind)
{
    if (rect.IsEmpty() || color.a <= 0.0f)
        return;
    UiRect cut = rect.Intersect(currentClip());
    if (cut.IsEmpty())
        return;
    // Attributes are linear across the quad, so cutting it means interpolating them.
    auto uvAt = [&](float x, float y) {
        // The empty check above rules out a division by zero. A rect 100 wide cut to its left 25
        // pixels, with u from 0 to 1, ends at u 0.25.
        float tx = (x - rect.x) / rect.width, ty = (y - rect.y) / rect.height;
        return glm::vec2(uv0.x + (uv1.x - uv0.x) * tx, uv0.y + (uv1.y - uv0.y) * ty);
    };
    // Corners go counter-clockwise from the bottom left and the two triangles share the diagonal
    // from corner 0 to 2. quadCount relies on there being four vertices per quad.
    uint32_t base = static_cast<uint32_t>(m_Vertices.size());
    uint32_t rgba = color.ToRgba8();
    float k = static_cast<float>(kind);
    for (glm::vec2 p : {glm::vec2(cut.x, cut.y), glm::vec2(cut.right(), cut.y), glm::vec2(cut.right(), cut.top()),
                        glm::vec2(cut.x, cut.top())})
        m_Vertices.push_back(UiVertex{p, uvAt(p.x, p.y), shape, rgba, k});
    m_Indices.insert(m_Indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiDrawList::AddShape(const UiRect& rect, float radius, float softness, Color color)
{
    if (rect.IsEmpty())
        return;
    glm::vec2 half(rect.width * 0.5f, rect.height * 0.5f);
    // Capped at half the shorter side: radius 50 on a 100 by 40 rect becomes 20, which rounds the
    // short ends fully.
    float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    float grow = softness * 0.5f + 1.0f; // room for the soft or anti-aliased edge
    UiRect quad{rect.x - grow, rect.y - grow, rect.width + 2 * grow, rect.height + 2 * grow};
    // The uv range grows with the quad, so one uv unit stays one pixel: a rect 40 wide with
    // softness 1 grows by 1.5 a side and u runs from -21.5 to 21.5.
    AddQuad(quad, -half - glm::vec2(grow), half + glm::vec2(grow), glm::vec4(half, r, std::max(1.0f, softness)), color,
            UiVertexKind::SHAPE);
}

void UiDrawList::AddPanel(const UiRect& rect, const PanelStyle& style)
{
    // Added first so that the panel lies over its shadow.
    if (style.shadow.a > 0)
    {
        UiRect s{rect.x + style.shadowOffset.x, rect.y + style.shadowOffset.y, rect.width, rect.height};
        AddShape(s, style.radius, style.shadowBlur, style.shadow);
    }
    if (style.outlineWidth > 0 && style.outline.a > 0)
    {
        AddShape(rect, style.radius, 1.0f, style.outline);
        // The fill goes over a full shape in the outline colour, so a translucent fill lets that
        // colour through. Radius 10 with outline 3 gives an inner radius of 7, which keeps the
        // band even round the corners.
        AddShape(rect.Inset(style.outlineWidth), std::max(0.0f, style.radius - style.outlineWidth), 1.0f, style.fill);
    }
    else
        AddShape(rect, style.radius, 1.0f, style.fill);
}

void UiDrawList::AddRect(const UiRect& rect, Color color, float radius)
{
    AddShape(rect, radius, 1.0f, color);
}

glm::vec2 UiDrawList::AddText(std::string_view utf8, const UiRect& rect, const TextStyle& style)
{
    if (!m_Fonts || !m_Fonts->isLoaded())
        return glm::vec2(0.0f);
    TextLayout& layout = m_Layout;
    // The shadow and the text share this one layout, which the next AddText overwrites.
    m_Fonts->Layout(utf8, style.size, style.font, style.wrap ? rect.width : 0.0f, layout);
    if (style.clipToRect)
        PushClip(rect);
    if (style.shadow.a > 0)
        AddTextRun(layout, rect, style, style.shadowOffset, style.shadow);
    AddTextRun(layout, rect, style, glm::vec2(0.0f), style.color);
    if (style.clipToRect)
        PopClip();
    return glm::vec2(layout.width, layout.height);
}

void UiDrawList::AddTextRun(const TextLayout& layout, const UiRect& rect, const TextStyle& style, glm::vec2 offset,
                            Color color)
{
    // Top edge of the text block. For a rect at y 0, height 100, and text 40 high, it is 100, 70
    // or 40 for top, middle and bottom.
    float top = rect.top();
    if (style.verticalAlign == TextVerticalAlign::MIDDLE)
        top = rect.y + rect.height * 0.5f + layout.height * 0.5f;
    else if (style.verticalAlign == TextVerticalAlign::BOTTOM)
        top = rect.y + layout.height;
    for (const TextLine& line : layout.lines)
    {
        // Each line is aligned by its own width; one wider than the rect sticks out on both sides
        // when centred.
        float x = rect.x;
        if (style.align == TextAlign::CENTER)
            x += (rect.width - line.width) * 0.5f;
        else if (style.align == TextAlign::RIGHT)
            x += rect.width - line.width;
        for (size_t i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i)
        {
            const PositionedGlyph& pg = layout.glyphs[i];
            if (!pg.glyph)
                continue;
            const Glyph& g = *pg.glyph;
            float gx = x + offset.x + pg.x + g.left * pg.scale;
            float gy = top + offset.y + pg.y + g.bottom * pg.scale;
            UiRect q{gx, gy, (g.right - g.left) * pg.scale, (g.top - g.bottom) * pg.scale};
            // Atlas rows run top down, so the quad's bottom samples v1.
            AddQuad(q, glm::vec2(g.u0, g.v1), glm::vec2(g.u1, g.v0), glm::vec4(pg.scale, 0, 0, 0), color,
                    UiVertexKind::TEXT);
        }
    }
}

bool UiDrawList::AddSprite(std::string_view iconName, const UiRect& rect, Color tint)
{
    const IconRect* icon = m_Icons ? m_Icons->Find(iconName) : nullptr;
    if (!icon)
    {
        // insert reports true only for a name not yet in the set, which limits the warning to once
        // per name. A list without an icon atlas treats every name as unknown.
        if (m_WarnedIcons.insert(std::string(iconName)).second)
            Log::Warning("UiDrawList: unknown icon \"" + std::string(iconName) + "\"");
        return false;
    }
    AddQuad(rect, glm::vec2(icon->u0, icon->v1), glm::vec2(icon->u1, icon->v0), glm::vec4(0.0f), tint,
            UiVertexKind::ICON);
    // Means the icon was found; it may still have been clipped away entirely.
    return true;
}

} // namespace platform
