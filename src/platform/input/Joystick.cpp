/*
 * Works out the stick's value per axis from three sources in a fixed order: keys, then the stick
 * held through Input, then the deflection set by SetStick. Each axis decides for itself, so D held
 * with a stick at (0.2, 0.5) gives (1, 0.5).
 */
#include "platform/input/Joystick.h"

#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

namespace platform
{

namespace
{
// The two names of a direction count once, so Left with A is -1 and not -2. Opposite keys cancel
// to 0, and the caller then falls back to the stick.
float KeyAxis(const char* negative, const char* negativeAlt, const char* positive, const char* positiveAlt)
{
    float axis = 0.0f;
    if (Input::GetKey(negative) || Input::GetKey(negativeAlt))
        axis -= 1.0f;
    if (Input::GetKey(positive) || Input::GetKey(positiveAlt))
        axis += 1.0f;
    return axis;
}

float ClampAxis(float value)
{
    // Tested first because NaN would get through std::clamp; an infinite value becomes 0 as well,
    // not full deflection.
    return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}
} // namespace

float Joystick::Horizontal() const
{
    float keys = useKeys ? KeyAxis("Left", "A", "Right", "D") : 0.0f;
    if (keys != 0.0f)
        return keys;
    // HoldStick stores its value unclamped, so it is clamped on reading; m_Stick was already
    // clamped by SetStick.
    return Input::stickHeld() ? ClampAxis(Input::heldStick().x) : m_Stick.x;
}

float Joystick::Vertical() const
{
    float keys = useKeys ? KeyAxis("Down", "S", "Up", "W") : 0.0f;
    if (keys != 0.0f)
        return keys;
    return Input::stickHeld() ? ClampAxis(Input::heldStick().y) : m_Stick.y;
}

void Joystick::SetStick(glm::vec2 deflection)
{
    m_Stick = {ClampAxis(deflection.x), ClampAxis(deflection.y)};
}

} // namespace platform
