#pragma once
#include <glm/vec2.hpp>

namespace platform
{

enum class TouchPhase
{
    BEGAN,
    MOVED,
    STATIONARY,
    ENDED,
    CANCELED,
};

// One finger as the current frame sees it. Positions are pixels with the origin at the bottom-left.
struct Touch
{
    int fingerId = 0;
    TouchPhase phase = TouchPhase::BEGAN;
    glm::vec2 position{0.0f, 0.0f};
    glm::vec2 deltaPosition{0.0f, 0.0f}; // movement since the previous frame
};

enum class FingerEventType
{
    DOWN,
    MOVE,
    UP,
    CANCEL,
};

// A raw finger event as a backend reports it, before the frame folds it into a Touch.
struct FingerEvent
{
    FingerEventType type = FingerEventType::DOWN;
    int fingerId = 0;
    glm::vec2 position{0.0f, 0.0f};
};

} // namespace platform
