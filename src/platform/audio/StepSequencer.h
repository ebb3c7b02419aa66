#pragma once
#include "platform/audio/Synth.h"

#include <string_view>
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

private:
    struct Track
    {
        Instrument instrument;
        std::vector<StepNote> notes;
        float volume = 1.0f;
        float pan = 0.0f;
    };

    double FramesPerStep() const;
    float NoteSeconds(const StepNote& note) const;
    bool IsInside(const StepNote& note) const;

    std::vector<Track> m_Tracks;
};

} // namespace platform
