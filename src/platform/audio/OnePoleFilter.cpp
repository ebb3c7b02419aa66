/*
 * Turns a cutoff in hertz into the feedback factor that Process smooths with; the clamp holds it
 * strictly between 0 and 1, keeping the filter stable.
 */
#include "platform/audio/OnePoleFilter.h"

#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform
{

OnePoleFilter::OnePoleFilter(Mode mode, float cutoff) : m_Mode(mode)
{
    SetCutoff(cutoff);
}

void OnePoleFilter::SetCutoff(float cutoff)
{
    const float clamped = std::clamp(cutoff, 1.0f, AudioClip::k_SampleRate * 0.49f);
    m_Coefficient = std::exp(-2.0f * std::numbers::pi_v<float> * clamped / AudioClip::k_SampleRate);
}

} // namespace platform
