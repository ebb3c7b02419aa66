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
    painter.DrawText(rect, text,
                     UiTextStyle{.fontSize = fontSize * scale, .color = color * tint, .bold = bold, .alignment = alignment,
                               .wrap = wrap});
}

void Text::DumpState(DumpWriter& out) const { out.Field("text", text); }

} // namespace platform
