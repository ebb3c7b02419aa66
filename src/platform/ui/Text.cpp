#include "platform/ui/Text.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

#include "platform/core/DumpWriter.h"

namespace platform
{

void Text::Paint(UiPainter& painter, const Rect& rect, const Color& tint) const
{
    // A scaled rect (a growing countdown number) scales its letters too.
    float scale = 1.0f;
    if (const RectTransform* own = GetComponent<RectTransform>())
        scale = own->canvasScale().y;
    if (text.empty() || scale <= 0.0f)
        return;
    UiTextStyle style{.fontSize = fontSize * scale, .color = color * tint, .bold = bold, .alignment = alignment,
                      .wrap = wrap};
    if (outlineWidth > 0.0f && outlineColor.a > 0.0f)
    {
        // The letters stamped around the rim first, in eight directions, then the letters on top.
        UiTextStyle rim = style;
        rim.color = outlineColor * tint;
        float w = outlineWidth * scale;
        constexpr float k_Diagonal = 0.7071f;
        const Vector2 directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {k_Diagonal, k_Diagonal},
                                      {-k_Diagonal, k_Diagonal}, {k_Diagonal, -k_Diagonal}, {-k_Diagonal, -k_Diagonal}};
        for (Vector2 d : directions)
        {
            Rect moved{rect.min + d * w, rect.max + d * w};
            painter.DrawText(moved, text, rim);
        }
    }
    painter.DrawText(rect, text, style);
}

void Text::DumpState(DumpWriter& out) const { out.Field("text", text); }

} // namespace platform
