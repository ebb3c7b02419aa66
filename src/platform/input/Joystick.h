#pragma once
#include <glm/vec2.hpp>

namespace platform
{

// The on-screen stick's deflection, −1..1 per axis. The UI widget sets the stick; on the desktop the arrow
// keys and WASD give full deflection on their axis while held, whatever the stick says, and a stick held
// by automated play (Input::HoldStick) comes before the finger's.
class Joystick
{
public:
    float Horizontal() const;
    float Vertical() const;
    glm::vec2 Direction() const { return {Horizontal(), Vertical()}; }

    // Clamped per axis; anything not finite counts as centred.
    void SetStick(glm::vec2 deflection);
    void ReleaseStick() { m_Stick = {0.0f, 0.0f}; }
    glm::vec2 stick() const { return m_Stick; }

    bool useKeys = true;

private:
    glm::vec2 m_Stick{0.0f, 0.0f};
};

} // namespace platform
