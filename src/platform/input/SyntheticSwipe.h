#pragma once
#include "platform/input/Touch.h"

#include <glm/vec2.hpp>
#include <optional>
#include <vector>

namespace platform
{

enum class SwipeDirection
{
    LEFT,
    RIGHT,
    UP,
    DOWN,
};

// Turns swipe requests (arrow keys, automated play) into a short finger stroke from the screen centre,
// one event a frame, so swipe readers need no keyboard path. Requests made during a stroke wait their turn.
class SyntheticSwipe
{
public:
    static constexpr int k_FingerId = -1;
    static constexpr float k_LengthOfShorterSide = 0.1f;
    static constexpr int k_MaxQueued = 4;

    // Dropped when k_MaxQueued requests already wait.
    void Request(SwipeDirection direction);
    // The event for the frame being folded, or none when idle.
    std::optional<FingerEvent> Step(glm::vec2 screenSize);
    bool busy() const { return m_Step >= 0 || !m_Queue.empty(); }
    void Clear();

private:
    std::vector<SwipeDirection> m_Queue;
    int m_Step = -1; // -1 idle; otherwise the index of the next event of the stroke
    glm::vec2 m_Start{0.0f, 0.0f};
    glm::vec2 m_End{0.0f, 0.0f};
};

} // namespace platform
