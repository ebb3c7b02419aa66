#pragma once
#include "platform/ui/PointerHandler.h"

namespace platform
{

// A widget the player operates (button, toggle, slider, text field): an interactable flag and the
// tints its object's graphic takes when normal, pressed or disabled.
class Selectable : public PointerHandler
{
public:
    bool interactable = true;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const override { return interactable && isActiveAndEnabled(); }
    bool pressed() const { return m_Pressed; }
    // The colour the graphic on this object is multiplied by.
    Color CurrentTint() const;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnDisable() override;

private:
    bool m_Pressed = false;
};

} // namespace platform
