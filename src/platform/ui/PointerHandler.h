#pragma once
#include "platform/core/Behaviour.h"
#include "platform/ui/UiTypes.h"

namespace platform
{

class RectTransform;

// A widget that takes pointer events from the event system. The event system finds it by walking up
// from the graphic under the finger, so a label or icon on a child forwards its presses here.
class PointerHandler : public Behaviour
{
public:
    // A handler that is not interactable still takes the press (nothing below gets it) but ignores it.
    virtual bool IsInteractable() const { return isActiveAndEnabled(); }
    // Drags that start on this widget or on a widget below it in the hierarchy come here.
    virtual bool wantsDrag() const { return false; }
    // The drag starts with the press, without waiting for the finger to travel.
    virtual bool dragsOnPress() const { return false; }

    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    // Also called, without a click, when a drag takes the finger over.
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}
    // Released over the widget it was pressed on.
    virtual void OnPointerClick(const PointerEvent& /*event*/) {}
    virtual void OnBeginDrag(const PointerEvent& /*event*/) {}
    virtual void OnDrag(const PointerEvent& /*event*/) {}
    virtual void OnEndDrag(const PointerEvent& /*event*/) {}
    // The event system's selection moved here or away (a text field's focus).
    virtual void OnSelect() {}
    virtual void OnDeselect() {}

    // Notes when the widget came on screen, for the event system's guard against presses meant for
    // the screen before; an override calls this first.
    void OnEnable() override;
    // Unscaled seconds at which the widget was last enabled in the hierarchy.
    float shownAt() const { return m_ShownAt; }

    RectTransform* rectTransform() const;

private:
    float m_ShownAt = 0.0f;
};

} // namespace platform
