/*
 * Scrolls the content by a drag or to a position from 0 to 1, and computes the shift that closes a
 * gap at the view's edge. Movement is written to the content's anchoredPosition, so its rect
 * follows at the next layout. OnDrag sets no limit itself; Overscroll supplies the correction.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/ui/RectTransform.h"

namespace platform
{

namespace
{
// Along one axis: a content larger than the view may not leave a gap at either end; a smaller one
// stays against the start (the top, or the left).
float AxisCorrection(float viewLow, float viewHigh, float contentLow, float contentHigh, bool startAtHigh)
{
    float viewSize = viewHigh - viewLow;
    float contentSize = contentHigh - contentLow;
    if (contentSize <= viewSize)
        return startAtHigh ? viewHigh - contentHigh : viewLow - contentLow;
    if (contentHigh < viewHigh)
        return viewHigh - contentHigh;
    // A view from 0 to 100 with content from 20 to 220 gives -20, which moves the content to 0 to
    // 200.
    if (contentLow > viewLow)
        return viewLow - contentLow;
    return 0.0f;
}
} // namespace

Vector2 ScrollRect::Overscroll(const Rect& viewRect, const Rect& contentRect) const
{
    Vector2 correction{0.0f, 0.0f};
    if (horizontal)
        correction.x = AxisCorrection(viewRect.min.x, viewRect.max.x, contentRect.min.x, contentRect.max.x, false);
    if (vertical)
        correction.y = AxisCorrection(viewRect.min.y, viewRect.max.y, contentRect.min.y, contentRect.max.y, true);
    return correction;
}

void ScrollRect::OnDrag(const PointerEvent& event)
{
    RectTransform* moved = content.Get();
    if (!moved || !IsInteractable())
        return;
    // The drag comes in canvas space, while anchoredPosition is scaled by the view at layout;
    // dividing keeps the content under the finger.
    Vector2 scale = glm::max(glm::abs(rectTransform() ? rectTransform()->canvasScale() : Vector2(1.0f)), Vector2(1e-6f));
    if (horizontal)
        moved->anchoredPosition.x += event.delta.x / scale.x;
    if (vertical)
        moved->anchoredPosition.y += event.delta.y / scale.y;
}

float ScrollRect::verticalNormalizedPosition() const
{
    RectTransform* view = rectTransform();
    RectTransform* moved = content.Get();
    if (!view || !moved)
        return 1.0f;
    float range = moved->rect().height() - view->rect().height();
    // Content that fits has nowhere to scroll and counts as at the top; this also keeps the
    // division below from a zero range.
    if (range <= 0.0f)
        return 1.0f;
    float offset = moved->rect().max.y - view->rect().max.y; // how far the top has gone up
    // Content 500 high in a view of 200 has a range of 300; with its top 75 above the view's, the
    // position is 0.75.
    return 1.0f - Clamp01(offset / range);
}

void ScrollRect::SetVerticalNormalizedPosition(float position)
{
    RectTransform* view = rectTransform();
    RectTransform* moved = content.Get();
    if (!view || !moved)
        return;
    float range = moved->rect().height() - view->rect().height();
    if (range <= 0.0f)
        return;
    float offset = moved->rect().max.y - view->rect().max.y;
    // The reverse of the reading: position 0.75 with a range of 300 wants the top 75 up, and the
    // content moves by the difference from where it is.
    float wanted = (1.0f - Clamp01(position)) * range;
    float scale = std::max(std::abs(view->canvasScale().y), 1e-6f);
    moved->anchoredPosition.y += (wanted - offset) / scale;
}

} // namespace platform
