/*
 * Synthesizes the obstacle sounds from short tones and bursts of noise. Make mixes each sound into
 * a sheet of its own and moves the sheet into a clip, one-shots directly and repeating sounds
 * through Loop, which fixes their length. The lists are filled last, because they share the loop
 * clips made before them.
 */
#include "content/track/TrackSounds.h"

#include "platform/audio/Synth.h"

#include <span>
#include <vector>

namespace game
{

namespace
{
using namespace platform;

// A loop must end exactly where it started, so it is cut to its length after mixing.
AudioClipPtr Loop(std::string name, ToneSheet samples, float seconds)
{
    samples.SetFrameCount(Synth::SecondsToFrames(seconds));
    return Synth::MakeClip(std::move(name), std::move(samples));
}

// A burst without pitch, shaped by its two filter limits. Callers give each burst in a series its
// own seed, so that they do not repeat the same noise.
Tone Noise(float duration, float volume, float lowPass, float highPass, uint32_t seed)
{
    return Tone{Waveform::NOISE, 0, 0, 0.5f, duration, {0.002f, duration * 0.6f, 0.2f, 0.04f}, volume, lowPass, highPass, seed};
}

// A tone that slides from one pitch to the other. The second envelope value follows the duration,
// so short and long notes keep a similar shape.
Tone Note(Waveform wave, float from, float to, float duration, float volume, float lowPass = 0.0f)
{
    return Tone{wave, from, to, 0.5f, duration, {0.003f, duration * 0.5f, 0.5f, 0.06f}, volume, lowPass, 0.0f, 1};
}

} // namespace

TrackSounds TrackSounds::Make()
{
    TrackSounds s;
    ToneSheet clatter;
    // Three knocks 0.07 s apart, falling in volume from 0.5 over 0.38 to 0.26, like boards coming
    // to rest.
    for (int i = 0; i < 3; ++i)
        Synth::MixTone(clatter, Noise(0.05f, 0.5f - 0.12f * static_cast<float>(i), 1800.0f, 200.0f, 11u + static_cast<uint32_t>(i)), 0.07f * static_cast<float>(i));
    Synth::MixTone(clatter, Note(Waveform::TRIANGLE, 220.0f, 140.0f, 0.12f, 0.35f), 0.0f);
    s.barricadeHit = Synth::MakeClip("barricade hit", std::move(clatter));

    ToneSheet knock;
    Synth::MixTone(knock, Note(Waveform::SINE, 160.0f, 90.0f, 0.16f, 0.6f), 0.0f);
    Synth::MixTone(knock, Noise(0.03f, 0.3f, 1200.0f, 0.0f, 5), 0.0f);
    s.fenceHit = Synth::MakeClip("fence hit", std::move(knock));

    ToneSheet bong;
    Tone ring = Note(Waveform::SINE, 330.0f, 0.0f, 0.5f, 0.45f);
    ring.envelope = {0.002f, 0.5f, 0.0f, 0.2f};
    Synth::MixTone(bong, ring, 0.0f);
    // The same tone again, higher and quieter. 837 is about 2.5 times 330, and a partial that is
    // no whole multiple makes the sound metallic.
    ring.frequency = 837.0f;
    ring.volume = 0.2f;
    Synth::MixTone(bong, ring, 0.0f);
    s.barHit = Synth::MakeClip("bar hit", std::move(bong));

    ToneSheet yelp;
    Synth::MixTone(yelp, Note(Waveform::SQUARE, 900.0f, 1500.0f, 0.08f, 0.35f, 3000.0f), 0.0f);
    // Starts at 0.08 s, just as the rising note ends, so the pitch goes up and then falls away.
    Synth::MixTone(yelp, Note(Waveform::SQUARE, 1400.0f, 700.0f, 0.18f, 0.35f, 2600.0f), 0.08f);
    s.dogHit = Synth::MakeClip("dog hit", std::move(yelp));

    ToneSheet clang;
    Tone tin = Note(Waveform::SQUARE, 1250.0f, 1100.0f, 0.25f, 0.25f, 5000.0f);
    tin.envelope = {0.001f, 0.25f, 0.0f, 0.1f};
    Synth::MixTone(clang, tin, 0.0f);
    Synth::MixTone(clang, Noise(0.04f, 0.35f, 6000.0f, 1500.0f, 9), 0.0f);
    s.tinHit = Synth::MakeClip("tin hit", std::move(clang));

    // Four soft paw pats and a yap every 1.2 s.
    ToneSheet patrol;
    // Eight pats 0.15 s apart fill the 1.2 s: the last starts at 1.05 and the loop's first follows
    // 0.15 later, so the beat holds across the seam.
    for (int i = 0; i < 8; ++i)
        Synth::MixTone(patrol, Noise(0.02f, 0.18f, 900.0f, 100.0f, 21u + static_cast<uint32_t>(i)), 0.15f * static_cast<float>(i));
    Synth::MixTone(patrol, Note(Waveform::SQUARE, 700.0f, 520.0f, 0.07f, 0.22f, 2200.0f), 0.5f);
    s.dogPatrol = Loop("dog patrol", std::move(patrol), 1.2f);

    ToneSheet roll;
    // Twelve clicks 0.05 s apart fill 0.6 s. The volume repeats every three clicks, and as three
    // divides twelve the accents also carry on across the seam.
    for (int i = 0; i < 12; ++i)
        Synth::MixTone(roll, Noise(0.015f, 0.2f + 0.05f * static_cast<float>(i % 3), 4000.0f, 800.0f, 40u + static_cast<uint32_t>(i)), 0.05f * static_cast<float>(i));
    s.tinRolling = Loop("tin rolling", std::move(roll), 0.6f);

    ToneSheet whistle;
    Tone w = Note(Waveform::TRIANGLE, 900.0f, 1300.0f, 0.6f, 0.15f);
    w.envelope = {0.05f, 0.1f, 1.0f, 0.05f};
    Synth::MixTone(whistle, w, 0.0f);
    Synth::MixTone(whistle, Noise(0.6f, 0.08f, 3000.0f, 600.0f, 77), 0.0f);
    // The tones last 0.6 s, so the rise is over before the loop jumps back to its low start.
    s.tinWhistle = Loop("tin whistle", std::move(whistle), 0.7f);
    s.dogPatrolSounds = {s.dogPatrol};
    s.tinMovingSounds = {s.tinRolling, s.tinWhistle};
    return s;
}

} // namespace game
