/*
 * Makes sound from Tone descriptions. ToneRenderer runs the chain for one tone: oscillator,
 * low-pass, high-pass, then envelope times volume, added to what the buffer already holds. Its
 * position, filters and oscillator carry over between calls, so a tone made in pieces joins
 * without a seam. Synth::AddTone renders a tone in a single go, Instrument retunes a template tone
 * for each note or calls a function instead, and ToneSheetStream works through a sheet's tones one
 * after another into a single buffer.
 */
#include "platform/audio/Synth.h"

#include "platform/audio/ClipBaker.h"
#include "platform/audio/OnePoleFilter.h"

#include <algorithm>
#include <limits>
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
    // Length puts the same floor under the release, so the level reaches 0 just where the tone's
    // frames run out.
    const float r = std::max(release, Synth::k_MinFade);
    const float s = std::clamp(sustain, 0.0f, 1.0f);
    held = std::max(held, 0.0f);

    auto holding = [&](float time)
    {
        if (time < a)
            return time / a;
        // With a decay of 0 this test can't pass, so the division is never by 0. Halfway through a
        // decay to sustain 0.5 the level is 0.75.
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
    // Twelve notes double the frequency: 69 is 440 Hz, 81 is 880 Hz, and fractions fall in
    // between.
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}

int Synth::SecondsToFrames(float seconds)
{
    // The negated test sends NaN to 0 as well.
    if (!(seconds > 0.0f))
        return 0;
    // An hour of sound is far past anything content makes; the cap keeps a typo from exhausting memory.
    return static_cast<int>(std::lround(std::min(seconds, 3600.0f) * k_SampleRate));
}

int Synth::ToneFrames(const Tone& tone)
{
    return SecondsToFrames(tone.envelope.Length(tone.duration));
}

ToneRenderer::ToneRenderer(const Tone& tone)
    : m_Tone(tone), m_Oscillator(tone.waveform, tone.frequency, tone.duty, tone.seed),
      m_LowPass(OnePoleFilter::Mode::LOW_PASS, tone.lowPass), m_HighPass(OnePoleFilter::Mode::HIGH_PASS, tone.highPass),
      m_Frames(Synth::ToneFrames(tone)), m_Count(m_Frames), m_Frequency(tone.frequency)
{
    m_Tone.duration = std::max(tone.duration, 0.0f);
    m_HeldFrames = Synth::SecondsToFrames(m_Tone.duration);
    const bool sweeps = tone.endFrequency > 0.0f && tone.frequency > 0.0f && m_HeldFrames > 0;
    // A constant ratio a frame makes the pitch glide evenly to the ear: from 440 to 880 Hz over
    // 1000 held frames, each multiplies by 2^(1/1000), and the release stays at 880.
    m_SweepRatio = sweeps ? std::pow(tone.endFrequency / tone.frequency, 1.0f / m_HeldFrames) : 1.0f;
    if (!sweeps)
        m_HeldFrames = 0;
}

// Only shortens, and only before the first samples are made, since the fade has to be planned
// ahead of them.
void ToneRenderer::CutAt(int frames)
{
    if (frames >= m_Frames || m_Position > 0)
        return;
    m_Count = std::max(frames, 0);
    m_FadeFrames = std::min(m_Count, Synth::SecondsToFrames(Synth::k_MinFade));
}

int ToneRenderer::Render(std::span<float> out)
{
    const int count = std::min(m_Count - m_Position, static_cast<int>(out.size()));
    if (count <= 0)
        return 0;
    // A cutoff of 0 or below means no filter; OnePoleFilter would raise it to 1 Hz, which as a
    // low-pass would all but mute the tone.
    const bool useLowPass = m_Tone.lowPass > 0.0f;
    const bool useHighPass = m_Tone.highPass > 0.0f;
    const float dt = 1.0f / Synth::k_SampleRate;
    for (int n = 0; n < count; ++n)
    {
        const int i = m_Position + n;
        if (i < m_HeldFrames)
        {
            m_Frequency *= m_SweepRatio;
            m_Oscillator.SetFrequency(m_Frequency);
        }
        float value = m_Oscillator.Next();
        if (useLowPass)
            value = m_LowPass.Process(value);
        if (useHighPass)
            value = m_HighPass.Process(value);
        float level = m_Tone.envelope.Level(static_cast<float>(i) * dt, m_Tone.duration) * m_Tone.volume;
        // With 10 frames and a fade of 3, the last samples are scaled by 3/4, 2/4 and 1/4: the
        // ramp heads for 0 one frame past the end.
        if (i >= m_Count - m_FadeFrames)
            level *= static_cast<float>(m_Count - i) / static_cast<float>(m_FadeFrames + 1);
        out[static_cast<size_t>(n)] += value * level;
    }
    m_Position += count;
    return count;
}

void Synth::AddTone(std::span<float> out, const Tone& tone)
{
    // Cut short by the end of out: fade over the last samples rather than stop dead.
    ToneRenderer renderer(tone);
    renderer.CutAt(static_cast<int>(std::min<size_t>(out.size(), static_cast<size_t>(renderer.GetFrameCount()))));
    renderer.Render(out);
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
    // Quiet sounds aren't raised; a peak of 2 under a ceiling of 1 halves every sample.
    if (peak <= ceiling || peak == 0.0f)
        return;
    const float scale = ceiling / peak;
    for (float& sample : samples)
        sample *= scale;
}

Instrument::Instrument(const Tone& tone, bool holdForNote) : m_Tone(tone), m_HoldForNote(holdForNote), m_IsTone(true)
{
}

bool Instrument::NoteTone(float frequency, float seconds, float velocity, Tone& note) const
{
    if (!m_IsTone)
        return false;
    note = m_Tone;
    note.frequency = frequency;
    // Keeps the sweep's interval: a template going from 200 to 100 Hz, played at 400, ends at 200.
    if (m_Tone.endFrequency > 0.0f && m_Tone.frequency > 0.0f)
        note.endFrequency = m_Tone.endFrequency * frequency / m_Tone.frequency;
    if (m_HoldForNote)
        note.duration = seconds;
    note.volume = m_Tone.volume * velocity;
    return true;
}

void Instrument::operator()(std::span<float> out, float frequency, float seconds, float velocity) const
{
    Tone note;
    if (NoteTone(frequency, seconds, velocity, note))
        Synth::AddTone(out, note);
    else if (m_Render)
        m_Render(out, frequency, seconds, velocity);
}

Instrument Synth::MakeInstrument(const Tone& tone, bool holdForNote)
{
    return Instrument(tone, holdForNote);
}

void ToneSheet::Add(const Tone& tone, float atSeconds)
{
    const int start = Synth::SecondsToFrames(atSeconds);
    m_Tones.push_back({tone, start});
    // Each tone raises the length to at least its own end, so a shorter length must be set after
    // the last Add.
    m_Frames = std::max(m_Frames, start + Synth::ToneFrames(tone));
}

void ToneSheet::SetFrameCount(int frames)
{
    m_Frames = std::max(frames, 0);
}

std::vector<float> ToneSheet::Render() const
{
    ToneSheetStream stream(*this);
    while (!stream.IsDone())
        stream.Render(std::numeric_limits<int>::max());
    return stream.TakeSamples();
}

ToneSheetStream::ToneSheetStream(ToneSheet sheet) : m_Sheet(std::move(sheet))
{
    // Room for every tone whole; a length set shorter cuts them only at the end.
    m_Room = static_cast<size_t>(m_Sheet.m_Frames);
    for (const ToneSheet::Placed& placed : m_Sheet.m_Tones)
        m_Room = std::max(m_Room, static_cast<size_t>(placed.start + Synth::ToneFrames(placed.tone)));
    if (!IsDone())
        m_Tone = ToneRenderer(m_Sheet.m_Tones[0].tone);
}

void ToneSheetStream::Render(int frames)
{
    // Taken when the first tone is made: effects wait their turn behind the music for many seconds.
    if (frames > 0 && !IsDone() && m_Samples.empty())
        m_Samples.assign(m_Room, 0.0f);
    while (frames > 0 && !IsDone())
    {
        const size_t at = static_cast<size_t>(m_Sheet.m_Tones[m_Next].start + m_Tone.GetPosition());
        const int done = m_Tone.Render(std::span<float>(m_Samples).subspan(
            at, static_cast<size_t>(std::min(frames, m_Tone.GetFrameCount() - m_Tone.GetPosition()))));
        // Charges at least one frame, so even tones of no length use up the budget.
        frames -= std::max(done, 1);
        if (m_Tone.IsDone() && ++m_Next < m_Sheet.m_Tones.size())
            m_Tone = ToneRenderer(m_Sheet.m_Tones[m_Next].tone);
    }
}

std::vector<float> ToneSheetStream::TakeSamples()
{
    // Cuts what rings past a shorter sheet length and pads a longer one with silence. Call it
    // once, when the stream is done: the samples are moved out.
    m_Samples.resize(static_cast<size_t>(m_Sheet.m_Frames));
    return std::move(m_Samples);
}

AudioClipPtr Synth::MakeClip(std::string name, std::vector<float> mono)
{
    LimitPeak(mono);
    return std::make_shared<AudioClip>(std::move(name), mono, 1);
}

AudioClipPtr Synth::MakeClip(std::string name, ToneSheet sheet)
{
    return ClipBaker::Bake(std::move(name), std::move(sheet));
}

void Synth::MixTone(std::vector<float>& samples, const Tone& tone, float atSeconds)
{
    size_t start = static_cast<size_t>(SecondsToFrames(atSeconds));
    size_t frames = static_cast<size_t>(ToneFrames(tone));
    // Growing first gives AddTone room for the whole tone, so it isn't cut short. The resize can
    // move the samples, so spans taken earlier may no longer be valid.
    if (samples.size() < start + frames)
        samples.resize(start + frames, 0.0f);
    AddTone(std::span<float>(samples).subspan(start, frames), tone);
}

} // namespace platform
