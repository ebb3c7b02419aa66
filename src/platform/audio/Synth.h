#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/OnePoleFilter.h"
#include "platform/audio/Oscillator.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace platform
{

// The loudness of a note over time: rise, fall to the sustain level while held, fade out after.
struct Adsr
{
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.8f; // 0..1
    float release = 0.05f;

    // Level at t seconds into a note held for held seconds; 0 from Length(held) on. Attack and
    // release are never shorter than a couple of milliseconds, so note edges don't click.
    float Level(float t, float held) const;
    float Length(float held) const;
};

// One synthesized note or effect: an oscillator through an envelope, with an optional pitch sweep
// and filters. Reads like a line of a designer's sheet.
struct Tone
{
    Waveform waveform = Waveform::SINE;
    float frequency = 440.0f;  // Hz at the start
    float endFrequency = 0.0f; // Hz reached at the end of the held part (exponential sweep); 0: no sweep
    float duty = 0.5f;         // square waves only
    float duration = 0.2f;     // seconds held; the release follows
    Adsr envelope;
    float volume = 0.5f;
    float lowPass = 0.0f;  // cutoff in Hz; 0 leaves the sound alone
    float highPass = 0.0f; // cutoff in Hz; 0 leaves the sound alone
    uint32_t seed = 1;     // noise only
};

// Renders one tone a piece at a time, sample for sample as a render at once: long notes can be
// made over several frames.
class ToneRenderer
{
public:
    explicit ToneRenderer(const Tone& tone = {});
    // Frames from the tone's first sample to the end of its release.
    int GetFrameCount() const { return m_Frames; }
    int GetPosition() const { return m_Position; }
    bool IsDone() const { return m_Position >= m_Count; }
    // Ends the tone at frames (fading over its last samples, as a cut-short tone does) if that is
    // sooner than its release.
    void CutAt(int frames);
    // Adds the next out.size() frames (fewer at the tone's end) into out; returns how many.
    int Render(std::span<float> out);

private:
    Tone m_Tone;
    Oscillator m_Oscillator;
    OnePoleFilter m_LowPass;
    OnePoleFilter m_HighPass;
    int m_Frames = 0;
    int m_Count = 0;
    int m_HeldFrames = 0;
    int m_FadeFrames = 0;
    float m_SweepRatio = 1.0f;
    float m_Frequency = 0.0f;
    int m_Position = 0;
};

// Renders one note into out, which starts where the note starts (and may end before it does). An
// instrument made from a tone also tells the tone of each note, so a note can be rendered in pieces.
class Instrument
{
public:
    using Render = std::function<void(std::span<float> out, float frequency, float seconds, float velocity)>;

    Instrument() = default;
    template <typename F>
        requires(!std::is_same_v<std::decay_t<F>, Instrument> &&
                 std::is_invocable_v<F&, std::span<float>, float, float, float>)
    Instrument(F render) : m_Render(std::move(render))
    {
    }
    Instrument(const Tone& tone, bool holdForNote);

    void operator()(std::span<float> out, float frequency, float seconds, float velocity) const;
    // The tone a note is played with; false for an instrument that is not one tone.
    bool NoteTone(float frequency, float seconds, float velocity, Tone& note) const;

private:
    Render m_Render;
    Tone m_Tone;
    bool m_HoldForNote = true;
    bool m_IsTone = false;
};

// A sound as tones at their times, rendered only when it is first heard.
class ToneSheet
{
public:
    // The tone sounds from atSeconds; the sheet grows to hold it.
    void Add(const Tone& tone, float atSeconds);
    // Cuts or pads the sound to frames, after every tone added before.
    void SetFrameCount(int frames);
    int GetFrameCount() const { return m_Frames; }
    // Sample for sample what MixTone into a vector gives.
    std::vector<float> Render() const;

private:
    friend class ToneSheetStream;
    struct Placed
    {
        Tone tone;
        int start = 0;
    };
    std::vector<Placed> m_Tones;
    int m_Frames = 0;
};

// Renders a sheet in pieces of any size, long tones in pieces too.
class ToneSheetStream
{
public:
    explicit ToneSheetStream(ToneSheet sheet);
    bool IsDone() const { return m_Next >= m_Sheet.m_Tones.size(); }
    // Renders about frames more frames of tones.
    void Render(int frames);
    // Once done: the sound, cut or padded to the sheet's length.
    std::vector<float> TakeSamples();

private:
    ToneSheet m_Sheet;
    size_t m_Room = 0;
    std::vector<float> m_Samples;
    size_t m_Next = 0;
    ToneRenderer m_Tone;
};

// Helpers that content uses to synthesize the game's music and sounds at start-up.
class Synth
{
public:
    static constexpr int k_SampleRate = AudioClip::k_SampleRate;
    static constexpr float k_MinFade = 0.002f;

    // 69 is A4 at 440 Hz; fractions bend between semitones.
    static float MidiToFrequency(float note);
    static int SecondsToFrames(float seconds);
    // Frames from the tone's first sample to the end of its release.
    static int ToneFrames(const Tone& tone);

    // Adds the tone into out from out's first sample; a tone longer than out fades out at its end.
    static void AddTone(std::span<float> out, const Tone& tone);
    static std::vector<float> RenderTone(const Tone& tone);
    // Adds the tone into samples starting at a time in seconds, growing them to hold it.
    static void MixTone(std::vector<float>& samples, const Tone& tone, float atSeconds);
    static void MixTone(ToneSheet& sheet, const Tone& tone, float atSeconds) { sheet.Add(tone, atSeconds); }

    static float Peak(std::span<const float> samples);
    // Scales the samples down so their peak is at most ceiling; quieter sounds are left alone.
    static void LimitPeak(std::span<float> samples, float ceiling = 0.9f);

    // Plays tone at each note's pitch, scaled by its velocity, held for the note's length (or for
    // tone.duration when holdForNote is false, as drums are). A sweep keeps its interval, so a
    // falling "zap" falls the same way from every note.
    static Instrument MakeInstrument(const Tone& tone, bool holdForNote = true);
    // A mono clip, peak-limited so it never clips on its own.
    static AudioClipPtr MakeClip(std::string name, std::vector<float> mono);
    // The same, made from the sheet when the mix first needs it: a sound never heard costs nothing.
    static AudioClipPtr MakeClip(std::string name, ToneSheet sheet);
};

} // namespace platform
