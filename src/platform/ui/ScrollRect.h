#pragma once
#include "platform/ui/PointerHandler.h"

namespace platform
{

// A scrolling view: dragging inside it moves its content, a direct child, within the view's rect,
// and everything below the view is clipped to that rect.
class ScrollRect : public PointerHandler
{
public:
    Ref<RectTransform> content;
    bool vertical = true;
    bool horizontal = false;

    // 1 shows the top of the content, 0 the bottom; as of the last layout.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);

    bool wantsDrag() const override { return true; }
    void OnDrag(const PointerEvent& event) override;

    // How far the content must move to stay within the view, with the content's rect as it will be
    // laid out in viewRect (the layout applies this before placing the content).
    Vector2 Overscroll(const Rect& viewRect, const Rect& contentRect) const;
};

} // namespace platform
