#include "platform/audio/Oscillator.h"

#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform
{

namespace
{
// Smooths the jump of a discontinuity over the samples either side of it (polynomial band-limited step).
float PolyBlep(float t, float dt)
{
    if (t < dt)
    {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt)
    {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// The same for a corner (a jump in slope): the integral of the step's correction.
float PolyBlamp(float t, float dt)
{
    if (t < dt)
    {
        t = t / dt - 1.0f;
        return -t * t * t / 3.0f;
    }
    if (t > 1.0f - dt)
    {
        t = (t - 1.0f) / dt + 1.0f;
        return t * t * t / 3.0f;
    }
    return 0.0f;
}
} // namespace

Oscillator::Oscillator(Waveform waveform, float frequency, float duty, uint32_t noiseSeed)
    : m_Waveform(waveform), m_NoiseState(noiseSeed == 0 ? 1 : noiseSeed)
{
    SetFrequency(frequency);
    SetDuty(duty);
}

void Oscillator::SetFrequency(float frequency)
{
    // Above half the sample rate a tone only folds back as noise.
    m_Increment = std::clamp(frequency, 0.0f, AudioClip::k_SampleRate * 0.5f) / AudioClip::k_SampleRate;
}

void Oscillator::SetDuty(float duty)
{
    m_Duty = std::clamp(duty, 0.01f, 0.99f);
}

float Oscillator::Next()
{
    const float t = m_Phase;
    const float dt = std::max(m_Increment, 1e-6f);
    float value = 0.0f;
    switch (m_Waveform)
    {
    case Waveform::SINE:
        value = std::sin(2.0f * std::numbers::pi_v<float> * t);
        break;
    case Waveform::SQUARE:
    {
        value = t < m_Duty ? 1.0f : -1.0f;
        value += PolyBlep(t, dt);
        float falling = t - m_Duty;
        if (falling < 0.0f)
            falling += 1.0f;
        value -= PolyBlep(falling, dt);
        // Centred, a narrow pulse would reach past 1; scale its longer side back to full height.
        value = (value - (2.0f * m_Duty - 1.0f)) / (2.0f * std::max(m_Duty, 1.0f - m_Duty));
        break;
    }
    case Waveform::SAW:
        value = 2.0f * t - 1.0f - PolyBlep(t, dt);
        break;
    case Waveform::TRIANGLE:
    {
        // The slope turns by 8 a period at each corner (the residuals are scaled for a turn of 2 a
        // sample, as the step's are for a jump of 2): rounding them off keeps a swept triangle
        // from aliasing.
        value = 1.0f - 4.0f * std::fabs(t - 0.5f);
        float top = t + 0.5f;
        if (top >= 1.0f)
            top -= 1.0f;
        value += 4.0f * dt * (PolyBlamp(t, dt) - PolyBlamp(top, dt));
        break;
    }
    case Waveform::NOISE:
        m_NoiseState ^= m_NoiseState << 13;
        m_NoiseState ^= m_NoiseState >> 17;
        m_NoiseState ^= m_NoiseState << 5;
        value = static_cast<float>(m_NoiseState) * (2.0f / 4294967296.0f) - 1.0f;
        break;
    }
    m_Phase += m_Increment;
    if (m_Phase >= 1.0f)
        m_Phase -= 1.0f;
    return value;
}

} // namespace platform
