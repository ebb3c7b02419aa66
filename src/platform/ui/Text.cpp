#include "platform/ui/Text.h"

#include "platform/core/DumpWriter.h"

namespace platform
{

void Text::Paint(UiPainter& painter, const Rect& rect, const Color& tint) const
{
    if (text.empty())
        return;
    painter.DrawText(rect, text,
                     UiTextStyle{.fontSize = fontSize, .color = color * tint, .bold = bold, .alignment = alignment,
                               .wrap = wrap});
}

void Text::DumpState(DumpWriter& out) const { out.Field("text", text); }

} // namespace platform
