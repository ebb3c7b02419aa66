/*
 * Draws a sprite, or a styled rectangle when no sprite is named, cut down to the filled fraction;
 * a fill of zero or less draws nothing.
 */
#include "platform/ui/Image.h"

#include "platform/core/DumpWriter.h"

namespace platform
{

void Image::Paint(UiPainter& painter, const Rect& rect, const Color& tint) const
{
    float fill = Clamp01(fillAmount);
    if (fill <= 0.0f)
        return;
    Color shown = color * tint;
    if (!sprite.empty())
    {
        painter.DrawSprite(rect, sprite, shown, fill, fillMethod);
        return;
    }
    // A plain rect drains by shrinking; the radial cut needs a sprite's texture coordinates.
    Rect drawn = rect;
    // A rect from x 10 with width 200 and fill 0.25 ends at x 60. Other fill methods than these
    // two leave it whole.
    if (fillMethod == FillMethod::HORIZONTAL)
        drawn.max.x = rect.min.x + rect.width() * fill;
    else if (fillMethod == FillMethod::VERTICAL)
        drawn.max.y = rect.min.y + rect.height() * fill;
    // Outline and shadow take only the tint's alpha, so they fade with the widget but keep their
    // own colours.
    RectStyle style{.fill = shown,
                    .cornerRadius = cornerRadius,
                    .outline = outlineColor * Color{1.0f, 1.0f, 1.0f, tint.a},
                    .outlineWidth = outlineWidth,
                    .shadow = shadowColor * Color{1.0f, 1.0f, 1.0f, tint.a},
                    .shadowOffset = shadowOffset};
    painter.DrawRect(drawn, style);
}

void Image::DumpState(DumpWriter& out) const { out.Field("sprite", sprite); }

} // namespace platform
