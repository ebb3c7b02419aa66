/*
 * Turns a finger's position into a stick deflection and places the knob to match. A press or drag
 * sets both at once, and LateUpdate then places the knob again from the stick's own reading.
 * Release and disabling share one path back to the centre.
 */
#include "platform/ui/OnScreenJoystick.h"

#include "platform/ui/RectTransform.h"

namespace platform
{

void OnScreenJoystick::MoveTo(Vector2 canvasPoint)
{
    RectTransform* base = rectTransform();
    if (!base || radius <= 0.0f || !IsInteractable())
        return;
    Vector2 offset = canvasPoint - base->rect().center();
    float length = glm::length(offset);
    // Past the rim the direction is kept and the length cut: with radius 150, an offset of (300,
    // 0) becomes (150, 0), a deflection of (1, 0).
    if (length > radius)
        offset *= radius / length;
    joystick.SetStick(offset / radius);
    if (RectTransform* moved = knob.Get())
    {
        // The offset is in canvas space but anchoredPosition is multiplied by the scale again at
        // layout; the floor avoids dividing by zero.
        Vector2 scale = glm::max(glm::abs(base->canvasScale()), Vector2(1e-6f));
        moved->anchorMin = moved->anchorMax = {0.5f, 0.5f};
        moved->anchoredPosition = offset / scale;
    }
}

void OnScreenJoystick::LateUpdate()
{
    RectTransform* base = rectTransform();
    RectTransform* moved = knob.Get();
    if (!base || !moved)
        return;
    Vector2 direction = joystick.Direction();
    float length = glm::length(direction);
    if (length > 1.0f)
        direction /= length;
    Vector2 scale = glm::max(glm::abs(base->canvasScale()), Vector2(1e-6f));
    moved->anchorMin = moved->anchorMax = {0.5f, 0.5f};
    moved->anchoredPosition = direction * radius / scale;
}

void OnScreenJoystick::OnPointerUp(const PointerEvent& /*event*/) { Centre(); }

void OnScreenJoystick::Centre()
{
    joystick.ReleaseStick();
    if (RectTransform* moved = knob.Get())
        moved->anchoredPosition = {0.0f, 0.0f};
}

} // namespace platform
