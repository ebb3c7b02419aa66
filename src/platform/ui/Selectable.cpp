/*
 * Tracks the press and picks the tint, where not being interactable outranks being pressed.
 * Disabling clears the press, so the widget does not come back looking held.
 */
#include "platform/ui/Selectable.h"

namespace platform
{

Color Selectable::CurrentTint() const
{
    if (!IsInteractable())
        return disabledColor;
    return m_Pressed ? pressedColor : normalColor;
}

void Selectable::OnPointerDown(const PointerEvent& /*event*/) { m_Pressed = true; }

void Selectable::OnPointerUp(const PointerEvent& /*event*/) { m_Pressed = false; }

void Selectable::OnDisable() { m_Pressed = false; }

} // namespace platform
