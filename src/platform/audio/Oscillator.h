#pragma once
#include <cstdint>

namespace platform
{

enum class Waveform
{
    SINE,
    SQUARE,
    SAW,
    TRIANGLE,
    NOISE,
};

// One oscillator with its own phase. Square, saw and triangle are band-limited so high notes and sweeps don't alias
// into a whine; noise is white and seeded, so a sound renders the same every start.
class Oscillator
{
public:
    explicit Oscillator(Waveform waveform = Waveform::SINE, float frequency = 440.0f, float duty = 0.5f,
                        uint32_t noiseSeed = 1);

    void SetFrequency(float frequency);
    // Fraction of the period a square wave is high, kept within 0.01..0.99.
    void SetDuty(float duty);
    // The next sample, in -1..1 and centred on 0 (a narrow square has no offset).
    float Next();

private:
    Waveform m_Waveform = Waveform::SINE;
    float m_Phase = 0.0f; // 0..1
    float m_Increment = 0.0f;
    float m_Duty = 0.5f;
    uint32_t m_NoiseState = 1;
};

} // namespace platform
