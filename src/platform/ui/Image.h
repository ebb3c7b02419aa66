#pragma once
#include "platform/ui/Graphic.h"
#include "platform/ui/UiPainter.h"

#include <string>

namespace platform
{

// A sprite from the atlas, or without one a rounded rectangle with outline and shadow.
class Image : public Graphic
{
public:
    std::string sprite;
    float cornerRadius = 0.0f;
    Color outlineColor = Color::Clear();
    float outlineWidth = 0.0f;
    Color shadowColor = Color::Clear();
    Vector2 shadowOffset{0.0f, 0.0f};
    // 0..1: how much of the image shows, for draining bars.
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::HORIZONTAL;

    void Paint(UiPainter& painter, const Rect& rect, const Color& tint) const override;
    void DumpState(DumpWriter& out) const override;
};

} // namespace platform
