#pragma once
#include "platform/core/Math.h"

#include <functional>

namespace game
{

class PlayerMovement;
class Robot;

// Plays the red-light race as a player would: a finger drags the on-screen stick forward while the
// robot counts and lets go before its jingle ends; it closes ads and races again from the menus.
class RacePilot
{
public:
    // Seconds before the end of the jingle at which the finger lifts: the runner must stand still by
    // the first frame of the inspection.
    float letGoSeconds = 0.35f;

    // Drives this frame when the race, its menus or an ad have the screen; false leaves it to others.
    // tap presses a button by name and says whether it did.
    bool Drive(const std::function<bool(const char*)>& tap);

    static constexpr int k_FingerId = -5;
    // A result stays on screen this long before the pilot races again, as a player reads it.
    static constexpr float k_ResultSeconds = 3.0f;

private:
    bool WantsToRun(const Robot& robot) const;
    void Push(bool forward);

    float m_ResultShownAt = -1.0f;
    bool m_Down = false;
    bool m_Dragged = false;
    platform::Vector2 m_Centre{0.0f, 0.0f};
};

} // namespace game
