/*
 * Plays queued swipe directions as a finger stroke, one event per Step call. m_Step tells where
 * the stroke is, and a new direction is taken from the queue only when it is -1. Input::BeginFrame
 * calls Step once a frame and folds the event like one from a real finger.
 */
#include "platform/input/SyntheticSwipe.h"

#include <algorithm>

namespace platform
{

namespace
{
glm::vec2 Unit(SwipeDirection direction)
{
    switch (direction)
    {
    case SwipeDirection::LEFT:
        return {-1.0f, 0.0f};
    case SwipeDirection::RIGHT:
        return {1.0f, 0.0f};
    case SwipeDirection::UP:
        return {0.0f, 1.0f};
    case SwipeDirection::DOWN:
        return {0.0f, -1.0f};
    }
    // Reached only by a value outside the enum, which makes a stroke without length.
    return {0.0f, 0.0f};
}
} // namespace

void SyntheticSwipe::Request(SwipeDirection direction)
{
    // The running stroke has already left the queue, so four more can wait behind it.
    if (static_cast<int>(m_Queue.size()) < k_MaxQueued)
        m_Queue.push_back(direction);
}

std::optional<FingerEvent> SyntheticSwipe::Step(glm::vec2 screenSize)
{
    if (m_Step < 0)
    {
        if (m_Queue.empty())
            return std::nullopt;
        float length = k_LengthOfShorterSide * std::min(screenSize.x, screenSize.y);
        // Start and end are fixed when the stroke begins, so a resize halfway does not bend it. On
        // a 1080 x 1920 screen the length is 108, and RIGHT runs from (540, 960) through (594,
        // 960) to (648, 960).
        m_Start = screenSize * 0.5f;
        m_End = m_Start + Unit(m_Queue.front()) * length;
        m_Queue.erase(m_Queue.begin());
        m_Step = 0;
    }
    // Down, halfway, all the way, up: the stroke moves over two frames.
    FingerEvent event{.fingerId = k_FingerId};
    // The increment happens before the case runs, so the last case can set -1 and have it stick.
    switch (m_Step++)
    {
    case 0:
        event.type = FingerEventType::DOWN;
        event.position = m_Start;
        break;
    case 1:
        event.type = FingerEventType::MOVE;
        event.position = (m_Start + m_End) * 0.5f;
        break;
    case 2:
        event.type = FingerEventType::MOVE;
        event.position = m_End;
        break;
    default:
        event.type = FingerEventType::UP;
        event.position = m_End;
        m_Step = -1;
        break;
    }
    return event;
}

void SyntheticSwipe::Clear()
{
    // A stroke cut short here sends no UP, so the caller must drop the finger's touch itself, as
    // Input::Reset does.
    m_Queue.clear();
    m_Step = -1;
}

} // namespace platform
