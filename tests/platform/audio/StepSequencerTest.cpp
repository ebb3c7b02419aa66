/*
 * Checks how a step sequencer turns tracks and text patterns into samples: total length, where
 * notes start, what each instrument is asked to play, and how sound past the end wraps round. Most
 * tests use a marker instrument that writes single samples and records its arguments, so placement
 * is read from the buffer and pitch, length and velocity from the record. The last test uses real
 * synth instruments to check that layered stems match in length and loop smoothly.
 */
#include "platform/audio/StepSequencer.h"
#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using platform::Instrument;
using platform::StepNote;
using platform::StepSequencer;
using platform::Synth;

namespace
{
struct Played
{
    float frequency, seconds, velocity;
};

// Writes 0.5 at the note's first sample and at offset, and remembers what it was asked to play.
Instrument Marker(std::vector<Played>& played, size_t offset = 0)
{
    // Holds played by reference, so the vector must outlive every render that uses this
    // instrument. An offset beyond the buffer is skipped, and the samples are added to what is
    // already there.
    return [&played, offset](std::span<float> out, float frequency, float seconds, float velocity)
    {
        played.push_back({frequency, seconds, velocity});
        out[0] += 0.5f;
        if (offset > 0 && offset < out.size())
            out[offset] += 0.25f;
    };
}

std::vector<int> NonZeroFrames(const std::vector<float>& samples)
{
    std::vector<int> frames;
    for (size_t i = 0; i < samples.size(); ++i)
        if (samples[i] != 0.0f)
            frames.push_back(static_cast<int>(i));
    return frames;
}

struct StepSequencerFixture : ::testing::Test
{
    // One test expects exactly two warnings, so earlier tests must not leave any in the log.
    void SetUp() override { platform::StaticReset::RunAll(); }
};
} // namespace

TEST_F(StepSequencerFixture, LengthIsBarsTimesBeatsAtTheTempo)
{
    struct Case
    {
        float tempo;
        int beatsPerBar, bars;
    };
    // The first case is 2 * 4 * 60 / 120 = 4 seconds, or 176400 frames. At 97 bpm the length is
    // about 327340.2 frames, which is why half a frame of rounding is allowed.
    const Case cases[] = {{120.0f, 4, 2}, {97.0f, 3, 4}, {140.0f, 4, 8}, {60.0f, 4, 1}};
    for (const Case& c : cases)
    {
        StepSequencer sequencer;
        sequencer.tempo = c.tempo;
        sequencer.beatsPerBar = c.beatsPerBar;
        sequencer.bars = c.bars;
        const double seconds = c.bars * c.beatsPerBar * 60.0 / c.tempo;
        EXPECT_NEAR(sequencer.GetFrameCount(), seconds * 44100.0, 0.5) << c.tempo;
        EXPECT_NEAR(sequencer.GetLength(), seconds, 1e-4) << c.tempo;

        auto clip = sequencer.Render("Stem");
        EXPECT_EQ(clip->GetFrameCount(), sequencer.GetFrameCount()) << c.tempo;
        EXPECT_EQ(clip->GetChannels(), 1);
    }

    StepSequencer empty;
    // No bars must still render a clip, one with zero frames, and not a null pointer.
    empty.bars = 0;
    EXPECT_EQ(empty.GetFrameCount(), 0);
    EXPECT_EQ(empty.Render("Empty")->GetFrameCount(), 0);
}

TEST_F(StepSequencerFixture, NotesSoundOnTheirStepsWithTheirPitchAndLength)
{
    std::vector<Played> played;
    StepSequencer sequencer; // 120 bpm, 16 steps of 5512.5 frames
    sequencer.AddTrack(Marker(played), {{0, 69, 1, 1.0f}, {5, 81, 4, 0.5f}, {15, 57, 2, 1.0f}}, 0.8f);

    const auto samples = sequencer.RenderSamples();
    // Step 5 starts at 5 * 5512.5 = 27562.5, rounded up to 27563. Each start is rounded from its
    // own step number; adding up rounded steps of 5513 would drift to 27565.
    EXPECT_EQ(NonZeroFrames(samples), (std::vector<int>{0, 27563, 82688}));
    EXPECT_EQ(sequencer.GetStepFrame(5), 27563);
    ASSERT_EQ(played.size(), 3u);
    // A beat lasts half a second at 120 bpm and holds four steps. The gate then shortens the time
    // a note is held.
    const float step = 0.125f;
    EXPECT_NEAR(played[0].frequency, 440.0f, 1e-3f);
    EXPECT_NEAR(played[1].frequency, 880.0f, 1e-3f);
    EXPECT_NEAR(played[0].seconds, step * sequencer.gate, 1e-6f);
    EXPECT_NEAR(played[1].seconds, 4 * step * sequencer.gate, 1e-6f);
    EXPECT_FLOAT_EQ(played[0].velocity, 0.8f); // track volume times note velocity
    EXPECT_FLOAT_EQ(played[1].velocity, 0.4f);
}

TEST_F(StepSequencerFixture, SoundRingingPastTheEndWrapsToTheStart)
{
    std::vector<Played> played;
    StepSequencer sequencer;
    sequencer.bars = 1;
    const int stepFrames = sequencer.GetStepFrame(1);
    // The last step's sound rings on for two more steps: the second lands one step into the loop.
    sequencer.AddTrack(Marker(played, static_cast<size_t>(2 * stepFrames)), {{15, 60}});
    const auto samples = sequencer.RenderSamples();
    const int last = sequencer.GetStepFrame(15);
    // With the default tempo this is 82688 + 2 * 5513 - 88200 = 5514, one frame after
    // GetStepFrame(1) because of rounding, so the position is worked out and not looked up. It
    // comes first because frames are listed in rising order.
    EXPECT_EQ(NonZeroFrames(samples),
              (std::vector<int>{last + 2 * stepFrames - sequencer.GetFrameCount(), last}));
}

TEST_F(StepSequencerFixture, PatternsRepeatOverEveryStep)
{
    std::vector<Played> played;
    StepSequencer sequencer;
    sequencer.bars = 2; // 32 steps
    // Capital X plays at full velocity, x at 0.7, and a dot rests. Four characters repeat eight
    // times over 32 steps, giving two hits each time and 16 in all, on steps 0, 3, 4, 7 and so on
    // up to 31.
    sequencer.AddPattern(Marker(played), "X..x", 36);
    const auto samples = sequencer.RenderSamples();
    ASSERT_EQ(played.size(), 16u);
    EXPECT_FLOAT_EQ(played[0].velocity, 1.0f);
    EXPECT_FLOAT_EQ(played[1].velocity, 0.7f);
    EXPECT_NEAR(played[0].frequency, Synth::MidiToFrequency(36), 1e-4f);
    const auto hits = NonZeroFrames(samples);
    ASSERT_EQ(hits.size(), 16u);
    EXPECT_EQ(hits[1], sequencer.GetStepFrame(3));
    EXPECT_EQ(hits[15], sequencer.GetStepFrame(31));
}

TEST_F(StepSequencerFixture, NotesOutsideThePatternAreSkippedAndLogged)
{
    std::vector<Played> played;
    StepSequencer sequencer;
    // Valid steps are 0 to 15. The notes just outside are dropped, not wrapped round, with one
    // warning for each.
    sequencer.AddTrack(Marker(played), {{-1, 60}, {16, 60}, {3, 60}});
    sequencer.RenderSamples();
    EXPECT_EQ(played.size(), 1u);
    EXPECT_EQ(platform::Log::Count(platform::LogLevel::WARNING), 2);
}

TEST_F(StepSequencerFixture, StemsOfASongLineUpAndStayUnclipped)
{
    platform::Tone bass;
    bass.waveform = platform::Waveform::SAW;
    bass.lowPass = 800.0f;
    bass.volume = 0.9f;
    platform::Tone kick;
    kick.frequency = 150.0f;
    kick.endFrequency = 45.0f;
    kick.duration = 0.12f;
    kick.volume = 1.0f;

    // Both layers share tempo and bars, so they have equal length whatever they contain: 16 beats
    // at 128 bpm, or 7.5 seconds. The bass note on step 60 lasts four steps and ends exactly at
    // the loop point.
    auto makeStem = [&](int layer)
    {
        StepSequencer sequencer;
        sequencer.tempo = 128.0f;
        sequencer.bars = 4;
        sequencer.AddPattern(Synth::MakeInstrument(kick, false), "X...x...", 36);
        if (layer > 0)
            sequencer.AddTrack(Synth::MakeInstrument(bass),
                               {{0, 40, 4}, {4, 43, 4}, {8, 45, 8}, {60, 47, 4}});
        return sequencer.Render("Layer");
    };
    auto first = makeStem(0);
    auto second = makeStem(1);
    EXPECT_EQ(first->GetFrameCount(), second->GetFrameCount());
    // Kick and bass together could exceed the limit of 0.9, so rendering has to turn the mix down.
    // The lower bound below rules out a stem that is nearly silent.
    EXPECT_LE(Synth::Peak(second->ReadSamples()), 0.9f + 1e-6f);
    EXPECT_GT(Synth::Peak(second->ReadSamples()), 0.5f);
    // The loop seam is quiet on both sides: the last note's release wrapped onto the start.
    const auto samples = second->ReadSamples();
    EXPECT_LT(std::fabs(samples.back() - samples.front()), 0.05f);
}
