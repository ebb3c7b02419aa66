/*
 * Checks the synthesizer from its parts up to whole sounds: pitch conversion, oscillators,
 * envelope, filters, then complete tones, clips and sheets of overlapping tones. The helpers
 * measure sound with simple numbers, such as zero crossings for pitch, mean for offset, RMS for
 * loudness and a single-frequency transform for aliasing. Most checks allow a tolerance, but
 * rendering in pieces or on a sheet must equal rendering at once sample for sample.
 */
#include "platform/audio/Synth.h"
#include "platform/audio/OnePoleFilter.h"
#include "platform/audio/Oscillator.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

using platform::Adsr;
using platform::OnePoleFilter;
using platform::Oscillator;
using platform::Synth;
using platform::Tone;
using platform::Waveform;

namespace
{
// Counts steps from below zero to zero or above, one per cycle for a simple wave. A wave that
// starts at or above zero has no crossing at its first sample, so counts can be one short.
int RisingZeroCrossings(const std::vector<float>& samples, size_t from, size_t to)
{
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
        crossings += samples[i - 1] < 0.0f && samples[i] >= 0.0f;
    return crossings;
}

// Takes the oscillator by value, so its phase starts fresh and the caller's copy does not move.
std::vector<float> Generate(Oscillator oscillator, int frames)
{
    std::vector<float> samples(frames);
    for (float& sample : samples)
        sample = oscillator.Next();
    return samples;
}

// Skips the samples before from, so that a filter's settling can be left out; from must be below
// the size, as the sum is divided by what remains.
float Rms(const std::vector<float>& samples, size_t from)
{
    double sum = 0.0;
    for (size_t i = from; i < samples.size(); ++i)
        sum += double(samples[i]) * samples[i];
    return static_cast<float>(std::sqrt(sum / double(samples.size() - from)));
}

float Mean(const std::vector<float>& samples)
{
    double sum = 0.0;
    for (float sample : samples)
        sum += sample;
    return static_cast<float>(sum / double(samples.size()));
}
} // namespace

TEST(Synth, MidiNumbersToFrequency)
{
    // Fractional notes are allowed: 69.5 is half a semitone above 440 Hz, 440 * 2^(0.5/12) =
    // 452.893.
    const std::pair<float, float> cases[] = {
        {69, 440.0f}, {81, 880.0f}, {57, 220.0f}, {60, 261.626f}, {69.5f, 452.893f}};
    for (auto [note, frequency] : cases)
        EXPECT_NEAR(Synth::MidiToFrequency(note), frequency, 1e-3f) << note;
}

TEST(Synth, OscillatorsRunAtTheirFrequencyCentredAndInRange)
{
    const Waveform waves[] = {Waveform::SINE, Waveform::SQUARE, Waveform::SAW, Waveform::TRIANGLE};
    for (Waveform wave : waves)
        for (float duty : {0.5f, 0.125f})
        {
            // At 441 Hz a cycle is 100 samples, so one second holds 441 cycles.
            const auto samples = Generate(Oscillator(wave, 441.0f, duty), 44100);
            const int crossings = RisingZeroCrossings(samples, 0, samples.size());
            EXPECT_NEAR(crossings, 441, 1) << int(wave) << " duty " << duty;
            // A plain square between -1 and 1 with a duty of 0.125 would average -0.75, so the
            // offset must be removed for narrow pulses too.
            EXPECT_NEAR(Mean(samples), 0.0f, 0.01f) << int(wave) << " duty " << duty;
            EXPECT_LE(Synth::Peak(samples), 1.15f) << int(wave);
        }
}

TEST(Synth, NoiseIsWhiteCentredAndRepeatableBySeed)
{
    const auto a = Generate(Oscillator(Waveform::NOISE, 440.0f, 0.5f, 7), 20000);
    const auto b = Generate(Oscillator(Waveform::NOISE, 440.0f, 0.5f, 7), 20000);
    const auto c = Generate(Oscillator(Waveform::NOISE, 440.0f, 0.5f, 8), 20000);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_NEAR(Mean(a), 0.0f, 0.02f);
    EXPECT_LE(Synth::Peak(a), 1.0f);
    // The mean square of a uniform spread from -1 to 1 is 1/3, so the RMS is about 0.577.
    EXPECT_NEAR(Rms(a, 0), 1.0f / std::sqrt(3.0f), 0.02f); // uniform in -1..1
}

TEST(Synth, AdsrShapesTheNote)
{
    const Adsr envelope{0.1f, 0.1f, 0.5f, 0.2f};
    struct Case
    {
        // t is the time since the note began and held is how long it was held. With held at 1, t =
        // 1.1 is halfway through the 0.2 second release, so the sustain of 0.5 has dropped to
        // 0.25.
        float t, held, level;
    };
    const Case cases[] = {
        {0.05f, 1.0f, 0.5f},   // half way up the attack
        {0.1f, 1.0f, 1.0f},    // peak
        {0.15f, 1.0f, 0.75f},  // half way down the decay
        {0.5f, 1.0f, 0.5f},    // sustain
        {1.1f, 1.0f, 0.25f},   // half way through the release
        {1.2f, 1.0f, 0.0f},    // done
        {0.15f, 0.05f, 0.25f}, // let go mid-attack: the release starts from 0.5
        {-0.1f, 1.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(envelope.Level(c.t, c.held), c.level, 1e-5f) << c.t << " held " << c.held;
    EXPECT_FLOAT_EQ(envelope.Length(1.0f), 1.2f);
}

TEST(Synth, ToneEdgesFadeEvenWithInstantEnvelopes)
{
    // A square wave switched on and off with no attack or release would click at both ends.
    Tone tone;
    tone.waveform = Waveform::SQUARE;
    tone.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
    tone.duration = 0.1f;
    tone.volume = 0.5f;
    const auto samples = Synth::RenderTone(tone);
    // A release of zero is stretched to k_MinFade, which makes the buffer longer than the tone's
    // duration.
    ASSERT_EQ(samples.size(), static_cast<size_t>(Synth::SecondsToFrames(0.1f + Synth::k_MinFade)));
    EXPECT_LT(std::fabs(samples.front()), 0.02f);
    EXPECT_LT(std::fabs(samples.back()), 0.02f);
    EXPECT_GT(Synth::Peak(samples), 0.45f);

    // Cut short by a buffer that ends mid-note: still no step at the end.
    std::vector<float> shortBuffer(1000, 0.0f);
    Synth::AddTone(shortBuffer, tone);
    EXPECT_LT(std::fabs(shortBuffer.back()), 0.02f);
    // The tone would need 4410 frames, but the buffer has 1000. It is still loud 100 frames before
    // the end, so the closing fade must be short.
    EXPECT_GT(std::fabs(shortBuffer[900]), 0.4f);
}

TEST(Synth, PitchSweepsFromStartToEndFrequency)
{
    Tone tone;
    tone.frequency = 1000.0f;
    tone.endFrequency = 250.0f;
    tone.duration = 1.0f;
    const auto samples = Synth::RenderTone(tone);
    const size_t tenth = 4410;
    // Pitch falls by equal ratios: a quarter over the whole second is a factor of about 0.87 per
    // tenth. The first tenth averages some 934 Hz, which gives 93 cycles in 0.1 seconds.
    EXPECT_NEAR(RisingZeroCrossings(samples, 0, tenth), 93, 3);              // ~1000 falling to ~870 Hz
    EXPECT_NEAR(RisingZeroCrossings(samples, 9 * tenth, 10 * tenth), 27, 2); // ~290 falling to 250 Hz

    // An instrument made from it keeps the interval: an octave up sweeps an octave higher.
    std::vector<float> note(44100, 0.0f);
    // Starting at 2000 Hz, the sweep keeps its 4:1 ratio and ends at 500 Hz, so the last tenth has
    // twice the 27 crossings above.
    Synth::MakeInstrument(tone)(note, 2000.0f, 1.0f, 1.0f);
    EXPECT_NEAR(RisingZeroCrossings(note, 9 * tenth, 10 * tenth), 54, 3);
}

TEST(Synth, FiltersPassTheirBandAndCutTheOther)
{
    auto filtered = [](OnePoleFilter::Mode mode, float cutoff, float frequency)
    {
        OnePoleFilter filter(mode, cutoff);
        Oscillator oscillator(Waveform::SINE, frequency);
        std::vector<float> out(44100);
        for (float& sample : out)
            sample = filter.Process(oscillator.Next());
        // The first 0.1 seconds are skipped while the filter settles. A sine's amplitude is its
        // RMS times the square root of 2, so the result is the filter's gain at that frequency.
        return Rms(out, 4410) * std::numbers::sqrt2_v<float>; // amplitude once settled
    };
    using Mode = OnePoleFilter::Mode;
    EXPECT_GT(filtered(Mode::LOW_PASS, 500.0f, 50.0f), 0.95f);
    EXPECT_LT(filtered(Mode::LOW_PASS, 500.0f, 8000.0f), 0.1f);
    // At its cutoff a one-pole filter passes half the power, which is 0.707 of the amplitude.
    EXPECT_NEAR(filtered(Mode::LOW_PASS, 1000.0f, 1000.0f), 0.707f, 0.05f);
    EXPECT_GT(filtered(Mode::HIGH_PASS, 200.0f, 8000.0f), 0.95f);
    EXPECT_LT(filtered(Mode::HIGH_PASS, 200.0f, 10.0f), 0.1f);

    OnePoleFilter dcBlock(Mode::HIGH_PASS, 50.0f);
    // Starts at 1 so that the check can only pass if the filter really brings a constant input
    // down to zero.
    float last = 1.0f;
    for (int i = 0; i < 4410; ++i)
        last = dcBlock.Process(0.5f);
    EXPECT_LT(std::fabs(last), 1e-3f);
}

TEST(Synth, PeakLimitOnlyEverTurnsDown)
{
    std::vector<float> loud{0.5f, -2.0f, 1.0f};
    Synth::LimitPeak(loud, 0.9f);
    // The peak of 2 sets one factor for the whole buffer, 0.9 / 2 = 0.45, so 0.5 becomes 0.225 and
    // the shape is kept.
    EXPECT_FLOAT_EQ(loud[1], -0.9f);
    EXPECT_FLOAT_EQ(loud[0], 0.225f);

    std::vector<float> quiet{0.1f, -0.2f};
    Synth::LimitPeak(quiet, 0.9f);
    EXPECT_EQ(quiet, (std::vector<float>{0.1f, -0.2f}));

    Tone tone;
    tone.volume = 3.0f;
    auto clip = Synth::MakeClip("Loud", Synth::RenderTone(tone));
    EXPECT_EQ(clip->GetName(), "Loud");
    // MakeClip applies the limit itself, so a tone with a volume of 3 still ends at 0.9 or less.
    EXPECT_LE(Synth::Peak(clip->ReadSamples()), 0.9f + 1e-6f);
    EXPECT_NEAR(clip->GetLength(), 0.25f, 1e-4f);
}

namespace
{
// The amplitude of one frequency in the samples (a single-bin DFT).
double Amplitude(const std::vector<float>& samples, double frequency)
{
    double re = 0.0, im = 0.0;
    const double w = 2.0 * std::numbers::pi * frequency / Synth::k_SampleRate;
    for (size_t i = 0; i < samples.size(); ++i)
    {
        re += samples[i] * std::cos(w * double(i));
        im -= samples[i] * std::sin(w * double(i));
    }
    // Dividing by half the sample count makes a full-scale sine read as 1.
    return 2.0 * std::hypot(re, im) / double(samples.size());
}
} // namespace

TEST(Synth, AHighTriangleFoldsBackFarLessThanAPlainOne)
{
    // 5000 Hz folds its 7th harmonic (35 kHz) back to 9100 Hz and its 9th (45 kHz) to 900 Hz, away
    // from every real harmonic.
    const float frequency = 5000.0f;
    // One second of samples holds a whole number of cycles of each frequency measured, so the
    // strong note does not leak into the weak alias readings.
    const int frames = Synth::k_SampleRate;
    const std::vector<float> limited = Generate(Oscillator(Waveform::TRIANGLE, frequency), frames);
    std::vector<float> plain(frames);
    for (int i = 0; i < frames; ++i)
    {
        const double t = std::fmod(double(i) * frequency / Synth::k_SampleRate, 1.0);
        // A triangle sampled straight from its formula: -1 at phase 0, 0 at a quarter and 1 at a
        // half, with nothing done to soften its corners.
        plain[i] = static_cast<float>(1.0 - 4.0 * std::fabs(t - 0.5));
    }
    EXPECT_NEAR(Amplitude(limited, frequency), Amplitude(plain, frequency), 0.05 * Amplitude(plain, frequency))
        << "the note itself is unchanged";
    for (double alias : {9100.0, 900.0})
        EXPECT_LT(Amplitude(limited, alias), 0.5 * Amplitude(plain, alias)) << alias << " Hz";
}

// Long notes are made over several frames: a tone rendered in uneven pieces, or placed on a sheet,
// must be the very samples of a render at once, cut-short fades included.
TEST(Synth, ATonePieceByPieceOrOnASheetIsTheRenderAtOnce)
{
    // The values are given by position, so they depend on the order of Tone's fields.
    const Tone tones[] = {
        {Waveform::SQUARE, 330.0f, 1320.0f, 0.3f, 0.25f, {0.005f, 0.1f, 0.6f, 0.1f}, 0.18f, 3000.0f, 0.0f, 1},
        {Waveform::NOISE, 0.0f, 0.0f, 0.5f, 0.2f, {0.02f, 0.15f, 0.3f, 0.1f}, 0.3f, 1800.0f, 300.0f, 5},
        {Waveform::TRIANGLE, 900.0f, 1300.0f, 0.5f, 0.6f, {0.05f, 0.1f, 1.0f, 0.05f}, 0.15f, 0.0f, 0.0f, 1},
    };
    for (const Tone& tone : tones)
    {
        const std::vector<float> whole = Synth::RenderTone(tone);
        for (int cut : {static_cast<int>(whole.size()), 5000})
        {
            std::vector<float> once(static_cast<size_t>(cut), 0.0f);
            Synth::AddTone(once, tone);
            platform::ToneRenderer renderer(tone);
            // AddTone sees the end of its buffer, but a renderer given small pieces cannot, so it
            // must be told where to fade before the first piece.
            renderer.CutAt(cut);
            std::vector<float> pieces(static_cast<size_t>(cut), 0.0f);
            // Pieces grow as 1, 4, 13, 40 and so on, with the last one trimmed to fit. The loop
            // relies on IsDone becoming true once cut frames are made, or at would run past the
            // buffer.
            for (size_t at = 0, piece = 1; !renderer.IsDone(); at += piece, piece = piece * 3 + 1)
                renderer.Render(std::span<float>(pieces).subspan(at, std::min(piece, pieces.size() - at)));
            EXPECT_EQ(pieces, once) << "waveform " << static_cast<int>(tone.waveform) << ", cut at " << cut;
        }
    }

    // A sheet: tones overlapping at their times, then cut to a length, and another padded.
    std::vector<float> mixed;
    platform::ToneSheet sheet;
    for (int i = 0; i < 3; ++i)
    {
        // Both sides add the tones in the same order at 0, 0.07 and 0.14 seconds; the exact
        // comparison needs this because float sums depend on order.
        Synth::MixTone(mixed, tones[i], 0.07f * static_cast<float>(i));
        sheet.Add(tones[i], 0.07f * static_cast<float>(i));
    }
    EXPECT_EQ(sheet.GetFrameCount(), static_cast<int>(mixed.size()));
    EXPECT_EQ(sheet.Render(), mixed);
    for (int frames : {9000, 50000})
    {
        platform::ToneSheet cut = sheet;
        cut.SetFrameCount(frames);
        std::vector<float> expected = mixed;
        // Cutting a sheet is a plain truncation without the fade that CutAt gives a tone, and a
        // longer length is padded with zeros.
        expected.resize(static_cast<size_t>(frames), 0.0f);
        EXPECT_EQ(cut.Render(), expected) << frames;
    }
}
