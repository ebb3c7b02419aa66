/*
 * Lets code that paints through the UiPainter interface fill a UiDrawList, using one scale that is
 * set per canvas.
 */
#pragma once
#include "platform/render/UiDrawList.h"
#include "platform/ui/UiPainter.h"

namespace platform
{

// Turns the widgets' painting (canvas units) into the renderer's UI draw list (pixels).
class UiDrawListPainter : public UiPainter
{
public:
    explicit UiDrawListPainter(UiDrawList& list) : m_List(list) {}

    void BeginCanvas(const Canvas& canvas) override;
    void DrawRect(const Rect& rect, const RectStyle& style) override;
    void DrawText(const Rect& rect, std::string_view utf8, const UiTextStyle& style) override;
    void DrawSprite(const Rect& rect, std::string_view sprite, const Color& tint, float fillAmount,
                    FillMethod fillMethod) override;
    void PushClip(const Rect& rect) override;
    void PopClip() override;

private:
    UiRect ToPixels(const Rect& rect) const;

    // Not owned; the list must outlive the painter.
    UiDrawList& m_List;
    // Pixels per canvas unit; at 1, before any BeginCanvas, units pass through unchanged.
    float m_Scale = 1.0f;
};

} // namespace platform
