/*
 * Scales the widgets' rectangles and style sizes from canvas units to pixels and passes them to
 * the draw list. BeginCanvas must come before a canvas's own drawing, because its scale stays in
 * use until the next call.
 */
#include "platform/render/UiDrawListPainter.h"

#include "platform/ui/Canvas.h"

#include <algorithm>

namespace platform
{

void UiDrawListPainter::BeginCanvas(const Canvas& canvas) { m_Scale = canvas.scaleFactor(); }

UiRect UiDrawListPainter::ToPixels(const Rect& rect) const
{
    return UiRect{rect.min.x * m_Scale, rect.min.y * m_Scale, rect.width() * m_Scale, rect.height() * m_Scale};
}

void UiDrawListPainter::DrawRect(const Rect& rect, const RectStyle& style)
{
    PanelStyle panel;
    panel.fill = style.fill;
    panel.radius = style.cornerRadius * m_Scale;
    panel.outline = style.outline;
    panel.outlineWidth = style.outlineWidth * m_Scale;
    panel.shadow = style.shadow;
    panel.shadowOffset = style.shadowOffset * m_Scale;
    // The blur is 8 canvas units, so it scales with the rest: 16 pixels at scale 2.
    panel.shadowBlur = panel.shadow.a > 0.0f ? 8.0f * m_Scale : 0.0f;
    m_List.AddPanel(ToPixels(rect), panel);
}

void UiDrawListPainter::DrawText(const Rect& rect, std::string_view utf8, const UiTextStyle& style)
{
    TextStyle text;
    text.size = style.fontSize * m_Scale;
    text.color = style.color;
    text.font = style.bold ? FontStyle::BOLD : FontStyle::REGULAR;
    text.wrap = style.wrap;
    // Reads the alignment as a grid of three columns, counted row by row from the top left: 5
    // gives column 2 and row 1, so right and middle. The enumerators must keep that order.
    int anchor = static_cast<int>(style.alignment);
    int column = anchor % 3;
    int row = anchor / 3;
    text.align = column == 0 ? TextAlign::LEFT : column == 1 ? TextAlign::CENTER : TextAlign::RIGHT;
    text.verticalAlign = row == 0 ? TextVerticalAlign::TOP : row == 1 ? TextVerticalAlign::MIDDLE : TextVerticalAlign::BOTTOM;
    m_List.AddText(utf8, ToPixels(rect), text);
}

void UiDrawListPainter::DrawSprite(const Rect& rect, std::string_view sprite, const Color& tint, float fillAmount,
                                   FillMethod fillMethod)
{
    if (fillAmount <= 0.0f)
        return;
    UiRect pixels = ToPixels(rect);
    bool partial = fillAmount < 1.0f && fillMethod != FillMethod::RADIAL;
    if (partial)
    {
        // A draining bar: cut the sprite to the filled share of its rect.
        UiRect filled = pixels;
        // Clipping keeps the picture at full size instead of squeezing it. A sprite 200 pixels
        // wide at 0.25 shows its left 50; a vertical fill starts at the bottom.
        if (fillMethod == FillMethod::HORIZONTAL)
            filled.width *= std::clamp(fillAmount, 0.0f, 1.0f);
        else
            filled.height *= std::clamp(fillAmount, 0.0f, 1.0f);
        m_List.PushClip(filled);
    }
    m_List.AddSprite(sprite, pixels, tint);
    // Popped under the same condition as the push, or the caller's own clip would be lost.
    if (partial)
        m_List.PopClip();
}

void UiDrawListPainter::PushClip(const Rect& rect) { m_List.PushClip(ToPixels(rect)); }

void UiDrawListPainter::PopClip() { m_List.PopClip(); }

} // namespace platform
