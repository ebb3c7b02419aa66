#pragma once
#include "platform/input/Joystick.h"
#include "platform/ui/PointerHandler.h"

namespace platform
{

// A stick on the screen: a finger drags the knob within radius of the widget's centre, and the
// knob's offset over radius is the joystick's deflection. Letting go centres it.
class OnScreenJoystick : public PointerHandler
{
public:
    // Game code reads the deflection here.
    Joystick joystick;
    Ref<RectTransform> knob;
    // Canvas units from the centre to full deflection.
    float radius = 150.0f;

    bool wantsDrag() const override { return true; }
    bool dragsOnPress() const override { return true; }
    void OnPointerDown(const PointerEvent& event) override { MoveTo(event.position); }
    void OnDrag(const PointerEvent& event) override { MoveTo(event.position); }
    void OnPointerUp(const PointerEvent& event) override;
    void OnDisable() override { Centre(); }
    // The knob shows what the stick reads, keys and a scripted hold included.
    void LateUpdate() override;

private:
    void MoveTo(Vector2 canvasPoint);
    void Centre();
};

} // namespace platform
