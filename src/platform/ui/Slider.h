#pragma once
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace platform
{

// A value between minValue and maxValue set by pressing or dragging along the widget's width; the
// fill rect grows from the left edge and the handle sits at the value.
class Slider : public Selectable
{
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;
    // Anchored by the slider: the fill spans from the left to the value, the handle stands at it.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    float value() const { return m_Value; }
    // Clamped (and rounded for wholeNumbers); notifies only when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);

    bool wantsDrag() const override { return true; }
    bool dragsOnPress() const override { return true; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void Start() override { UpdateVisuals(); }
    void DumpState(DumpWriter& out) const override;

private:
    float Constrain(float value) const;
    void SetFromPointer(Vector2 canvasPoint);
    void UpdateVisuals() const;
    float m_Value = 0.0f;
};

} // namespace platform
