/*
 * Keeps a number within two limits and moves the fill and handle to show it. A press or drag
 * becomes a fraction of the track's width, then a value, and goes through the same setter as a
 * change from code, so it is constrained, shown and notified alike.
 */
#include "platform/ui/Slider.h"

#include "platform/core/DumpWriter.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace platform
{

float Slider::Constrain(float value) const
{
    // NaN and infinity leave the value as it was; clamping would let NaN through.
    if (!std::isfinite(value))
        return m_Value;
    // The limits may be given in reverse, but std::clamp needs them in order.
    float low = std::min(minValue, maxValue);
    float high = std::max(minValue, maxValue);
    value = std::clamp(value, low, high);
    return wholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float value)
{
    float previous = m_Value;
    SetValueWithoutNotify(value);
    // Compares values after constraining. With whole numbers from 0 to 10, fractions 0.31 and 0.34
    // both give 3, so the second stays silent.
    if (m_Value != previous)
        onValueChanged.Invoke(m_Value);
}

void Slider::SetValueWithoutNotify(float value)
{
    m_Value = Constrain(value);
    UpdateVisuals();
}

float Slider::normalizedValue() const
{
    if (maxValue == minValue)
        return 0.0f;
    // Reversed limits work too: from 10 down to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return Clamp01((m_Value - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float normalized) { SetValue(minValue + (maxValue - minValue) * Clamp01(normalized)); }

void Slider::SetFromPointer(Vector2 canvasPoint)
{
    RectTransform* own = rectTransform();
    if (!own || !IsInteractable() || own->rect().width() <= 0.0f)
        return;
    const Rect& track = own->rect();
    SetNormalizedValue((canvasPoint.x - track.min.x) / track.width());
}

void Slider::OnPointerDown(const PointerEvent& event)
{
    Selectable::OnPointerDown(event);
    SetFromPointer(event.position);
}

void Slider::OnDrag(const PointerEvent& event) { SetFromPointer(event.position); }

void Slider::UpdateVisuals() const
{
    float n = normalizedValue();
    if (RectTransform* fill = fillRect.Get())
    {
        // Only the horizontal anchors change, so the fill spans from the left edge to the value
        // and keeps its vertical placement.
        fill->anchorMin = {0.0f, fill->anchorMin.y};
        fill->anchorMax = {n, fill->anchorMax.y};
    }
    if (RectTransform* handle = handleRect.Get())
    {
        handle->anchorMin.x = n;
        handle->anchorMax.x = n;
    }
}

void Slider::DumpState(DumpWriter& out) const
{
    out.Field("value", static_cast<double>(m_Value));
    out.Field("interactable", interactable);
}

} // namespace platform
