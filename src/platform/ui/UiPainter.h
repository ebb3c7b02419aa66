#pragma once
#include "platform/ui/UiTypes.h"

#include <string_view>

namespace platform
{

class Canvas;

// How a rounded rectangle is filled and framed.
struct RectStyle
{
    Color fill = Color::White();
    float cornerRadius = 0.0f;
    Color outline = Color::Clear();
    float outlineWidth = 0.0f;
    Color shadow = Color::Clear();
    Vector2 shadowOffset{0.0f, 0.0f};
};

struct UiTextStyle
{
    float fontSize = 40.0f;
    Color color = Color::Black();
    bool bold = false;
    TextAnchor alignment = TextAnchor::MIDDLE_CENTER;
    bool wrap = true;
};

// How a partly filled image is cut: a draining bar shrinks towards its left or bottom edge.
enum class FillMethod
{
    HORIZONTAL,
    VERTICAL,
    RADIAL,
};

// What the widgets draw, in canvas order; the renderer implements it. Rects are in canvas units of the
// canvas last begun; multiply by its scaleFactor() for pixels (origin bottom-left).
class UiPainter
{
public:
    virtual ~UiPainter() = default;
    virtual void BeginCanvas(const Canvas& /*canvas*/) {}
    virtual void EndCanvas() {}
    virtual void DrawRect(const Rect& rect, const RectStyle& style) = 0;
    virtual void DrawText(const Rect& rect, std::string_view utf8, const UiTextStyle& style) = 0;
    virtual void DrawSprite(const Rect& rect, std::string_view sprite, const Color& tint, float fillAmount,
                            FillMethod fillMethod) = 0;
    // Clips are nested: each pushed rect is already intersected with the one around it.
    virtual void PushClip(const Rect& rect) = 0;
    virtual void PopClip() = 0;
};

} // namespace platform
