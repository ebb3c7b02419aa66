#include "platform/audio/Synth.h"

#include "platform/audio/OnePoleFilter.h"

#include <algorithm>
#include <cmath>

namespace platform
{

float Adsr::Length(float held) const
{
    return std::max(held, 0.0f) + std::max(release, Synth::k_MinFade);
}

float Adsr::Level(float t, float held) const
{
    const float a = std::max(attack, Synth::k_MinFade);
    const float d = std::max(decay, 0.0f);
    const float r = std::max(release, Synth::k_MinFade);
    const float s = std::clamp(sustain, 0.0f, 1.0f);
    held = std::max(held, 0.0f);

    auto holding = [&](float time)
    {
        if (time < a)
            return time / a;
        if (time < a + d)
            return 1.0f - (1.0f - s) * (time - a) / d;
        return s;
    };
    if (t < 0.0f)
        return 0.0f;
    if (t < held)
        return holding(t);
    if (t >= held + r)
        return 0.0f;
    // The release starts from wherever the note got to, even if it was let go mid-attack.
    return holding(held) * (1.0f - (t - held) / r);
}

float Synth::MidiToFrequency(float note)
{
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}

int Synth::SecondsToFrames(float seconds)
{
    if (!(seconds > 0.0f))
        return 0;
    // An hour of sound is far past anything content makes; the cap keeps a typo from exhausting memory.
    return static_cast<int>(std::lround(std::min(seconds, 3600.0f) * k_SampleRate));
}

int Synth::ToneFrames(const Tone& tone)
{
    return SecondsToFrames(tone.envelope.Length(tone.duration));
}

void Synth::AddTone(std::span<float> out, const Tone& tone)
{
    const int frames = ToneFrames(tone);
    const int count = std::min(frames, static_cast<int>(out.size()));
    if (count <= 0)
        return;

    Oscillator oscillator(tone.waveform, tone.frequency, tone.duty, tone.seed);
    OnePoleFilter lowPass(OnePoleFilter::Mode::LOW_PASS, tone.lowPass);
    OnePoleFilter highPass(OnePoleFilter::Mode::HIGH_PASS, tone.highPass);
    const bool useLowPass = tone.lowPass > 0.0f;
    const bool useHighPass = tone.highPass > 0.0f;

    const float held = std::max(tone.duration, 0.0f);
    const int heldFrames = SecondsToFrames(held);
    const bool sweeps = tone.endFrequency > 0.0f && tone.frequency > 0.0f && heldFrames > 0;
    const float sweepRatio = sweeps ? std::pow(tone.endFrequency / tone.frequency, 1.0f / heldFrames) : 1.0f;
    float frequency = tone.frequency;

    // Cut short by the end of out: fade over the last samples rather than stop dead.
    const int fadeFrames = count < frames ? std::min(count, SecondsToFrames(k_MinFade)) : 0;
    const float dt = 1.0f / k_SampleRate;
    for (int i = 0; i < count; ++i)
    {
        if (sweeps && i < heldFrames)
        {
            frequency *= sweepRatio;
            oscillator.SetFrequency(frequency);
        }
        float value = oscillator.Next();
        if (useLowPass)
            value = lowPass.Process(value);
        if (useHighPass)
            value = highPass.Process(value);
        float level = tone.envelope.Level(static_cast<float>(i) * dt, held) * tone.volume;
        if (i >= count - fadeFrames)
            level *= static_cast<float>(count - i) / static_cast<float>(fadeFrames + 1);
        out[i] += value * level;
    }
}

std::vector<float> Synth::RenderTone(const Tone& tone)
{
    std::vector<float> samples(ToneFrames(tone), 0.0f);
    AddTone(samples, tone);
    return samples;
}

float Synth::Peak(std::span<const float> samples)
{
    float peak = 0.0f;
    for (float sample : samples)
        peak = std::max(peak, std::fabs(sample));
    return peak;
}

void Synth::LimitPeak(std::span<float> samples, float ceiling)
{
    const float peak = Peak(samples);
    if (peak <= ceiling || peak == 0.0f)
        return;
    const float scale = ceiling / peak;
    for (float& sample : samples)
        sample *= scale;
}

Instrument Synth::MakeInstrument(const Tone& tone, bool holdForNote)
{
    return [tone, holdForNote](std::span<float> out, float frequency, float seconds, float velocity)
    {
        Tone note = tone;
        note.frequency = frequency;
        if (tone.endFrequency > 0.0f && tone.frequency > 0.0f)
            note.endFrequency = tone.endFrequency * frequency / tone.frequency;
        if (holdForNote)
            note.duration = seconds;
        note.volume = tone.volume * velocity;
        AddTone(out, note);
    };
}

AudioClipPtr Synth::MakeClip(std::string name, std::vector<float> mono)
{
    LimitPeak(mono);
    return std::make_shared<AudioClip>(std::move(name), std::move(mono), 1);
}

void Synth::MixTone(std::vector<float>& samples, const Tone& tone, float atSeconds)
{
    size_t start = static_cast<size_t>(SecondsToFrames(atSeconds));
    size_t frames = static_cast<size_t>(ToneFrames(tone));
    if (samples.size() < start + frames)
        samples.resize(start + frames, 0.0f);
    AddTone(std::span<float>(samples).subspan(start, frames), tone);
}

} // namespace platform
