#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/Oscillator.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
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

// Renders one note into out, which starts where the note starts (and may end before it does).
using Instrument = std::function<void(std::span<float> out, float frequency, float seconds, float velocity)>;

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

    static float Peak(std::span<const float> samples);
    // Scales the samples down so their peak is at most ceiling; quieter sounds are left alone.
    static void LimitPeak(std::span<float> samples, float ceiling = 0.9f);

    // Plays tone at each note's pitch, scaled by its velocity, held for the note's length (or for
    // tone.duration when holdForNote is false, as drums are). A sweep keeps its interval, so a
    // falling "zap" falls the same way from every note.
    static Instrument MakeInstrument(const Tone& tone, bool holdForNote = true);
    // A mono clip, peak-limited so it never clips on its own.
    static AudioClipPtr MakeClip(std::string name, std::vector<float> mono);
};

} // namespace platform
