#pragma once
#include "platform/audio/Synth.h"

#include <string_view>
#include <utility>
#include <vector>

namespace platform
{

// One note of a sequencer track.
struct StepNote
{
    int step = 0;       // from 0, counted over the whole pattern
    float note = 60.0f; // MIDI number
    int length = 1;     // steps
    float velocity = 1.0f;
};

// Renders a pattern of steps into a looping clip. Stems made with the same tempo, metre and bars
// have exactly the same length, so layers played together stay in step bar for bar.
class StepSequencer
{
public:
    float tempo = 120.0f; // beats per minute
    int beatsPerBar = 4;
    int stepsPerBeat = 4;
    int bars = 1;
    float gate = 0.85f; // fraction of its steps a note is held before its release
    float level = 1.0f; // scales every track of the stereo renders

    // pan is -1 (left) to 1 (right); it only matters to the stereo renders.
    void AddTrack(Instrument instrument, std::vector<StepNote> notes, float volume = 1.0f, float pan = 0.0f);
    // One character a step: 'X' an accented hit, 'x' a hit, anything else a rest. The pattern
    // repeats until every step is covered.
    void AddPattern(Instrument instrument, std::string_view pattern, float note, float volume = 1.0f,
                    float pan = 0.0f);

    int GetStepCount() const;
    int GetFrameCount() const;
    float GetLength() const;
    // The frame at which step starts; steps fall on whole frames, rounded from the exact tempo.
    int GetStepFrame(int step) const;
    // The exact tempo's frames a step, before the steps are rounded to whole frames.
    double FramesPerStep() const;

    // Sounds that ring past the end of the loop are wrapped onto its start, so the loop is seamless.
    std::vector<float> RenderSamples() const;
    AudioClipPtr Render(std::string name) const;

    // Adds the notes that start in steps [firstStep, firstStep + count) into loop, interleaved stereo
    // of GetFrameCount() frames; what rings past the loop's end wraps onto its start. Rendering every
    // step once, in pieces in any order, gives the whole loop. Not peak-limited: the tracks' volumes
    // and level set the loudness.
    void RenderStepsStereo(int firstStep, int count, std::span<float> loop) const;
    // Every bar at once, as interleaved stereo.
    std::vector<float> RenderStereo() const;

    // One note placed in the loop, for renderers that go front to back.
    struct Placed
    {
        int startFrame = 0;
        int track = 0;
        StepNote note;
    };
    // Every note inside the loop, in the order they start.
    std::vector<Placed> PlaceNotes() const;
    // Renders note (of track) into out, which starts where the note starts, at the loudness the
    // stereo renders give it.
    void RenderNote(const Placed& note, std::span<float> out) const;
    // The note's tone, when its track's instrument is one tone.
    bool NoteTone(const Placed& note, Tone& tone) const;
    // The note's frames: held and rung out, or the room a render at once gives it.
    int NoteFrames(const Placed& note) const;
    // The track's gains on the left and right.
    std::pair<float, float> PanGains(int track) const;

private:
    struct Track
    {
        Instrument instrument;
        std::vector<StepNote> notes;
        float volume = 1.0f;
        float pan = 0.0f;
    };

    float NoteSeconds(const StepNote& note) const;
    bool IsInside(const StepNote& note) const;

    std::vector<Track> m_Tracks;
};

} // namespace platform

namespace platform
{

// Renders a sequencer's loop front to back in pieces of any size, long notes in pieces too, so the
// work spreads thinly over frames. The notes still ringing at the loop's end go on over its start
// last of all, so the first time through the loop begins as the song does, from silence; every time
// after, its start holds them and the seam is seamless.
class SequencerStream
{
public:
    explicit SequencerStream(StepSequencer sequencer);

    const StepSequencer& GetSequencer() const { return m_Sequencer; }
    int GetFrameCount() const { return m_Length; }
    // Frames of the loop from its start that are final for a first time through; all of them only
    // once the rings over the seam are in (the last frame waits for them, so a player reaching it
    // asks for them before going round).
    int GetReadyFrames() const { return IsDone() ? m_Length : std::min(m_Position, m_Length - 1); }
    bool IsDone() const { return m_Position >= m_Length && m_Sounding.empty(); }
    // Only the rings over the seam are left: they go onto the start of the loop, frames [0, GetWrapFrames()).
    bool IsAtSeam() const { return m_Position >= m_Length && !m_Sounding.empty(); }
    int GetWrapFrames() const { return m_WrapFrames; }
    // Adds about frames frames of synthesis into the loop (interleaved stereo of GetFrameCount()
    // frames, through add(frame, samples), frame inside the loop), front to back.
    template <typename Add> void Render(int frames, Add&& add);

private:
    struct Sounding
    {
        StepSequencer::Placed placed;
        ToneRenderer tone;
        std::vector<float> whole; // an instrument that is not one tone, rendered at once
        int done = 0;

        int Frames() const { return whole.empty() ? tone.GetFrameCount() : static_cast<int>(whole.size()); }
        int RenderInto(std::span<float> out);
    };
    Sounding Start(const StepSequencer::Placed& placed) const;

    StepSequencer m_Sequencer;
    std::vector<StepSequencer::Placed> m_Notes;
    std::vector<Sounding> m_Sounding;
    size_t m_NextNote = 0;
    int m_Length = 0;
    int m_WrapFrames = 0;
    int m_Position = 0; // past the length while the rings over the seam are made
    std::vector<float> m_Mono;
    std::vector<float> m_Stereo;
};

template <typename Add> void SequencerStream::Render(int frames, Add&& add)
{
    constexpr int k_Piece = 256;
    while (frames > 0 && !IsDone())
    {
        const int piece = m_Position < m_Length ? std::min(k_Piece, m_Length - m_Position) : k_Piece;
        const int end = m_Position + piece;
        for (; m_NextNote < m_Notes.size() && m_Notes[m_NextNote].startFrame < end; ++m_NextNote)
            m_Sounding.push_back(Start(m_Notes[m_NextNote]));
        m_Stereo.assign(static_cast<size_t>(piece) * 2, 0.0f);
        int work = 0;
        for (size_t n = 0; n < m_Sounding.size();)
        {
            Sounding& note = m_Sounding[n];
            const int offset = std::max(note.placed.startFrame + note.done - m_Position, 0);
            const int count = std::min(piece - offset, note.Frames() - note.done);
            m_Mono.assign(static_cast<size_t>(count), 0.0f);
            note.RenderInto(m_Mono);
            const auto [left, right] = m_Sequencer.PanGains(note.placed.track);
            for (int i = 0; i < count; ++i)
            {
                m_Stereo[static_cast<size_t>(offset + i) * 2] += m_Mono[static_cast<size_t>(i)] * left;
                m_Stereo[static_cast<size_t>(offset + i) * 2 + 1] += m_Mono[static_cast<size_t>(i)] * right;
            }
            work += count;
            if (note.done >= note.Frames())
            {
                m_Sounding[n] = std::move(m_Sounding.back());
                m_Sounding.pop_back();
            }
            else
                ++n;
        }
        add(m_Position % m_Length, std::span<const float>(m_Stereo));
        m_Position = end;
        frames -= std::max(work, piece);
    }
}

} // namespace platform
