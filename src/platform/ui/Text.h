#pragma once
#include "platform/ui/Graphic.h"
#include "platform/ui/UiPainter.h"

#include <string>

namespace platform
{

// A run of UTF-8 text drawn in its rect.
class Text : public Graphic
{
public:
    Text()
    {
        color = Color::Black();
        // Labels sit on buttons; they should not take the press themselves.
        raycastTarget = false;
    }

    std::string text;
    float fontSize = 40.0f;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MIDDLE_CENTER;
    bool wrap = true;
    // A rim of this colour and width (canvas units) around every letter, so the text reads on any
    // background; none while the width is 0.
    Color outlineColor = Color::Black();
    float outlineWidth = 0.0f;

    void Paint(UiPainter& painter, const Rect& rect, const Color& tint) const override;
    void DumpState(DumpWriter& out) const override;
};

} // namespace platform
