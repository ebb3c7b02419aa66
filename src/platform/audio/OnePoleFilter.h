#pragma once

namespace platform
{

// A gentle 6 dB-per-octave filter: low-pass to dull a sound, high-pass to thin it or remove rumble.
class OnePoleFilter
{
public:
    enum class Mode
    {
        LOW_PASS,
        HIGH_PASS,
    };

    OnePoleFilter(Mode mode, float cutoff);

    void SetCutoff(float cutoff);
    // Inline: it runs for every sample of every note the music bakes.
    float Process(float input)
    {
        m_LowPassed = input + m_Coefficient * (m_LowPassed - input);
        return m_Mode == Mode::LOW_PASS ? m_LowPassed : input - m_LowPassed;
    }
    void Reset() { m_LowPassed = 0.0f; }

private:
    Mode m_Mode = Mode::LOW_PASS;
    float m_Coefficient = 0.0f;
    float m_LowPassed = 0.0f;
};

} // namespace platform
