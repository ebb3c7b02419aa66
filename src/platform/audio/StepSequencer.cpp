/*
 * Renders tracks of step notes into a loop whose length follows from tempo, metre and bars, not
 * from the notes. One path makes it at once: RenderSamples mixes to mono and limits the peak,
 * RenderStepsStereo adds a range of steps to a stereo buffer. The other goes front to back:
 * PlaceNotes sorts the notes, and SequencerStream starts each when its position gets there. Both
 * take start frames from GetStepFrame and held times from NoteSeconds, so they agree on timing.
 */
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

void StepSequencer::AddTrack(Instrument instrument, std::vector<StepNote> notes, float volume, float pan)
{
    m_Tracks.push_back({std::move(instrument), std::move(notes), volume, std::clamp(pan, -1.0f, 1.0f)});
}

// The pattern is spread over the steps that exist at this moment, so bars, beatsPerBar and
// stepsPerBeat must be set first. With 16 steps, "x---" hits on steps 0, 4, 8 and 12.
void StepSequencer::AddPattern(Instrument instrument, std::string_view pattern, float note, float volume, float pan)
{
    std::vector<StepNote> notes;
    // An empty pattern adds a track with no notes; the modulo below would otherwise divide by
    // zero.
    if (!pattern.empty())
        for (int step = 0; step < GetStepCount(); ++step)
        {
            const char mark = pattern[static_cast<size_t>(step) % pattern.size()];
            if (mark == 'X' || mark == 'x')
                notes.push_back({step, note, 1, mark == 'X' ? 1.0f : 0.7f});
        }
    AddTrack(std::move(instrument), std::move(notes), volume, pan);
}

int StepSequencer::GetStepCount() const
{
    return std::max(bars, 0) * std::max(beatsPerBar, 0) * std::max(stepsPerBeat, 0);
}

double StepSequencer::FramesPerStep() const
{
    // Written as a negation so that a NaN tempo also counts as none; 0 frames a step makes the
    // whole loop empty.
    if (!(tempo > 0.0f) || stepsPerBeat <= 0)
        return 0.0;
    return 60.0 * Synth::k_SampleRate / (double(tempo) * stepsPerBeat);
}

int StepSequencer::GetStepFrame(int step) const
{
    // Rounds the exact product rather than adding up rounded steps, so the error doesn't grow
    // along the loop.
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

float StepSequencer::NoteSeconds(const StepNote& note) const
{
    // At 120 beats a minute and 4 steps a beat a step lasts 0.125 s, so a note of 2 steps with
    // gate 0.85 is held for 0.2125 s. A length below 1 counts as 1.
    return std::max(note.length, 1) * static_cast<float>(FramesPerStep() / Synth::k_SampleRate) * gate;
}

bool StepSequencer::IsInside(const StepNote& note) const
{
    if (note.step >= 0 && note.step < GetStepCount())
        return true;
    Log::Warning(fmt::format("Sequencer note at step {} is outside the {} steps; skipped", note.step,
                             GetStepCount()));
    return false;
}

std::vector<float> StepSequencer::RenderSamples() const
{
    const int length = GetFrameCount();
    if (length <= 0)
        return {};
    std::vector<float> samples(static_cast<size_t>(length) + Synth::SecondsToFrames(k_TailSeconds), 0.0f);

    for (const Track& track : m_Tracks)
        for (const StepNote& note : track.notes)
        {
            if (!IsInside(note))
                continue;
            const size_t start = static_cast<size_t>(GetStepFrame(note.step));
            track.instrument(std::span<float>(samples).subspan(start), Synth::MidiToFrequency(note.note),
                             NoteSeconds(note), note.velocity * track.volume);
        }

    // The modulo matters when the tail is longer than the loop: with a length of 100, sample 250
    // lands on 50. Sources lie past the loop and targets inside it, so nothing is wrapped twice.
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

void StepSequencer::RenderStepsStereo(int firstStep, int count, std::span<float> loop) const
{
    const int length = GetFrameCount();
    if (length <= 0 || loop.size() != static_cast<size_t>(length) * 2 || count <= 0)
        return;
    // The end is worked out before firstStep is clamped, so a negative start shortens the range:
    // -2 with count 4 renders steps 0 and 1.
    const int endStep = std::clamp(firstStep + count, 0, GetStepCount());
    firstStep = std::clamp(firstStep, 0, GetStepCount());
    if (firstStep >= endStep)
        return;
    const int from = GetStepFrame(firstStep);
    // Room for the longest note begun in the piece to be held and ring out.
    float longest = 0.0f;
    for (const Track& track : m_Tracks)
        for (const StepNote& note : track.notes)
            if (note.step >= firstStep && note.step < endStep)
                longest = std::max(longest, NoteSeconds(note));
    const int span = GetStepFrame(endStep) - from + Synth::SecondsToFrames(longest + k_TailSeconds);
    // Kept between calls, and silent between them: baking a beat a frame neither allocates once it has
    // grown nor clears the whole tail room each time.
    static std::vector<float> mono;
    if (mono.size() < static_cast<size_t>(span))
        mono.resize(static_cast<size_t>(span), 0.0f);

    for (const Track& track : m_Tracks)
    {
        bool any = false;
        for (const StepNote& note : track.notes)
        {
            if (note.step < firstStep || note.step >= endStep)
                continue;
            const size_t start = static_cast<size_t>(GetStepFrame(note.step) - from);
            track.instrument(std::span<float>(mono).subspan(start), Synth::MidiToFrequency(note.note),
                             NoteSeconds(note), note.velocity * track.volume * level);
            any = true;
        }
        if (!any)
            continue;
        int used = span;
        while (used > 0 && mono[static_cast<size_t>(used - 1)] == 0.0f)
            --used;
        // A balance law: the centre keeps the track's own level on both sides.
        const float left = std::min(1.0f, 1.0f - track.pan);
        const float right = std::min(1.0f, 1.0f + track.pan);
        for (int i = 0; i < used; ++i)
        {
            const size_t frame = static_cast<size_t>((from + i) % length);
            loop[frame * 2] += mono[static_cast<size_t>(i)] * left;
            loop[frame * 2 + 1] += mono[static_cast<size_t>(i)] * right;
        }
        std::fill(mono.begin(), mono.begin() + used, 0.0f);
    }
}

std::vector<float> StepSequencer::RenderStereo() const
{
    std::vector<float> loop(static_cast<size_t>(std::max(GetFrameCount(), 0)) * 2, 0.0f);
    RenderStepsStereo(0, GetStepCount(), loop);
    return loop;
}

} // namespace platform

namespace platform
{

std::vector<StepSequencer::Placed> StepSequencer::PlaceNotes() const
{
    std::vector<Placed> placed;
    for (size_t track = 0; track < m_Tracks.size(); ++track)
        for (const StepNote& note : m_Tracks[track].notes)
            if (IsInside(note))
                placed.push_back({GetStepFrame(note.step), static_cast<int>(track), note});
    // SequencerStream walks this list with one index and stops at the first note beyond its piece,
    // so it relies on the order. Stability keeps notes on the same frame in track order.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.startFrame < b.startFrame; });
    return placed;
}

void StepSequencer::RenderNote(const Placed& placed, std::span<float> out) const
{
    const Track& track = m_Tracks[static_cast<size_t>(placed.track)];
    track.instrument(out, Synth::MidiToFrequency(placed.note.note), NoteSeconds(placed.note),
                     placed.note.velocity * track.volume * level);
}

bool StepSequencer::NoteTone(const Placed& placed, Tone& tone) const
{
    const Track& track = m_Tracks[static_cast<size_t>(placed.track)];
    return track.instrument.NoteTone(Synth::MidiToFrequency(placed.note.note), NoteSeconds(placed.note),
                                     placed.note.velocity * track.volume * level, tone);
}

// A tone's length is known from its envelope; another instrument's isn't, so it gets its held time
// plus k_TailSeconds.
int StepSequencer::NoteFrames(const Placed& placed) const
{
    Tone tone;
    if (NoteTone(placed, tone))
        return Synth::ToneFrames(tone);
    return Synth::SecondsToFrames(NoteSeconds(placed.note) + k_TailSeconds);
}

// The same law as in RenderStepsStereo, and the two must stay equal for both paths to match: pan
// 0.5 gives 0.5 left and 1 right.
std::pair<float, float> StepSequencer::PanGains(int track) const
{
    const float pan = m_Tracks[static_cast<size_t>(track)].pan;
    return {std::min(1.0f, 1.0f - pan), std::min(1.0f, 1.0f + pan)};
}

SequencerStream::SequencerStream(StepSequencer sequencer)
    : m_Sequencer(std::move(sequencer)), m_Length(std::max(m_Sequencer.GetFrameCount(), 0))
{
    // With no notes and a length of 0, IsDone is true at once and Render never takes a modulo by
    // m_Length.
    if (m_Length <= 0)
        return;
    m_Notes = m_Sequencer.PlaceNotes();
    // The furthest a note rings past the end: in a loop of 1000 frames, one that starts at 900 and
    // lasts 300 gives 200.
    for (const StepSequencer::Placed& placed : m_Notes)
        m_WrapFrames = std::max(m_WrapFrames, placed.startFrame + m_Sequencer.NoteFrames(placed) - m_Length);
}

// A tone is only set up here and made piece by piece later; any other instrument is rendered in
// full now. A filled whole is what tells RenderInto and Frames which kind it is.
SequencerStream::Sounding SequencerStream::Start(const StepSequencer::Placed& placed) const
{
    Tone tone;
    const bool isTone = m_Sequencer.NoteTone(placed, tone);
    Sounding sounding{placed, ToneRenderer(tone), {}, 0};
    if (!isTone)
    {
        sounding.whole.assign(static_cast<size_t>(m_Sequencer.NoteFrames(placed)), 0.0f);
        m_Sequencer.RenderNote(placed, sounding.whole);
    }
    return sounding;
}

int SequencerStream::Sounding::RenderInto(std::span<float> out)
{
    int count = 0;
    if (whole.empty())
        count = tone.Render(out);
    else
    {
        count = std::min(static_cast<int>(out.size()), static_cast<int>(whole.size()) - done);
        for (int i = 0; i < count; ++i)
            out[static_cast<size_t>(i)] += whole[static_cast<size_t>(done + i)];
    }
    done += count;
    return count;
}

} // namespace platform
