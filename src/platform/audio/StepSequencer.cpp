#include "platform/audio/StepSequencer.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace platform
{

namespace
{
// Room for a release or an echo to ring past the loop's end before it is wrapped to the start.
constexpr float k_TailSeconds = 2.0f;
} // namespace

void StepSequencer::AddTrack(Instrument instrument, std::vector<StepNote> notes, float volume)
{
    m_Tracks.push_back({std::move(instrument), std::move(notes), volume});
}

void StepSequencer::AddPattern(Instrument instrument, std::string_view pattern, float note, float volume)
{
    std::vector<StepNote> notes;
    if (!pattern.empty())
        for (int step = 0; step < GetStepCount(); ++step)
        {
            const char mark = pattern[static_cast<size_t>(step) % pattern.size()];
            if (mark == 'X' || mark == 'x')
                notes.push_back({step, note, 1, mark == 'X' ? 1.0f : 0.7f});
        }
    AddTrack(std::move(instrument), std::move(notes), volume);
}

int StepSequencer::GetStepCount() const
{
    return std::max(bars, 0) * std::max(beatsPerBar, 0) * std::max(stepsPerBeat, 0);
}

double StepSequencer::FramesPerStep() const
{
    if (!(tempo > 0.0f) || stepsPerBeat <= 0)
        return 0.0;
    return 60.0 * Synth::k_SampleRate / (double(tempo) * stepsPerBeat);
}

int StepSequencer::GetStepFrame(int step) const
{
    return static_cast<int>(std::llround(step * FramesPerStep()));
}

int StepSequencer::GetFrameCount() const
{
    return GetStepFrame(GetStepCount());
}

float StepSequencer::GetLength() const
{
    return static_cast<float>(GetFrameCount()) / Synth::k_SampleRate;
}

std::vector<float> StepSequencer::RenderSamples() const
{
    const int steps = GetStepCount();
    const int length = GetFrameCount();
    if (length <= 0)
        return {};
    std::vector<float> samples(static_cast<size_t>(length) + Synth::SecondsToFrames(k_TailSeconds), 0.0f);
    const float stepSeconds = static_cast<float>(FramesPerStep() / Synth::k_SampleRate);

    for (const Track& track : m_Tracks)
        for (const StepNote& note : track.notes)
        {
            if (note.step < 0 || note.step >= steps)
            {
                Log::Warning(fmt::format("Sequencer note at step {} is outside the {} steps; skipped",
                                         note.step, steps));
                continue;
            }
            const size_t start = static_cast<size_t>(GetStepFrame(note.step));
            const float seconds = std::max(note.length, 1) * stepSeconds * gate;
            track.instrument(std::span<float>(samples).subspan(start), Synth::MidiToFrequency(note.note),
                             seconds, note.velocity * track.volume);
        }

    for (size_t i = static_cast<size_t>(length); i < samples.size(); ++i)
        samples[(i - length) % length] += samples[i];
    samples.resize(static_cast<size_t>(length));
    Synth::LimitPeak(samples);
    return samples;
}

AudioClipPtr StepSequencer::Render(std::string name) const
{
    return std::make_shared<AudioClip>(std::move(name), RenderSamples(), 1);
}

} // namespace platform
