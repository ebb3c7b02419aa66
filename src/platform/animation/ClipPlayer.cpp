/*
 * Moves a clip's normalised time forward, wrapping it when the clip loops and otherwise holding it
 * at 1 and stopping.
 */
#include "platform/animation/ClipPlayer.h"

#include <algorithm>
#include <cmath>

namespace platform
{

namespace
{
// Keeps the division in Update finite when a length of zero or less is given.
constexpr float k_MinClipLength = 0.001f;
} // namespace

ClipPlayer::ClipPlayer(std::string clipName, float length, bool loop)
    : m_ClipName(std::move(clipName)), m_Length(std::max(length, k_MinClipLength)), m_Loop(loop)
{
}

void ClipPlayer::Play()
{
    m_Playing = true;
    m_NormalizedTime = 0.0f;
}

void ClipPlayer::Stop()
{
    m_Playing = false;
    m_NormalizedTime = 0.0f;
}

void ClipPlayer::Update(float deltaTime)
{
    if (!m_Playing)
        return;
    m_NormalizedTime += deltaTime / m_Length;
    if (m_NormalizedTime < 1.0f)
        return;
    if (m_Loop)
    {
        // Keeps the overshoot: 2.3 after a long frame becomes 0.3.
        m_NormalizedTime -= std::floor(m_NormalizedTime);
        return;
    }
    m_NormalizedTime = 1.0f;
    m_Playing = false;
}

} // namespace platform
