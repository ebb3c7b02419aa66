/*
 * Synthesizes a character's three effects from its voice. Voiced turns the voice into a gliding
 * tone, and Make layers such tones with noise bursts on a sheet per effect, then moves each sheet
 * into its clip. Pitches are multiples of the voice's pitch, so one number shifts the whole set.
 */
#include "content/characters/CharacterSounds.h"

#include "platform/audio/Synth.h"

#include <algorithm>
#include <vector>

namespace game
{

namespace
{
using namespace platform;

Tone Voiced(const CharacterVoice& voice, float from, float to, float duration, float volume)
{
    Tone tone;
    tone.waveform = voice.waveform;
    tone.frequency = from;
    tone.endFrequency = to;
    tone.duration = duration;
    tone.envelope = {0.004f, duration * 0.5f, 0.6f, 0.05f};
    tone.volume = volume;
    tone.lowPass = voice.brightness;
    return tone;
}
} // namespace

CharacterSounds CharacterSounds::Make(const CharacterVoice& voice)
{
    CharacterSounds sounds;
    const float p = voice.pitch;

    // A springy upward chirp with a breath of air under it.
    ToneSheet jump;
    // Rises to 2.2 times the starting pitch: a voice of 420 Hz chirps from 420 to 924.
    Synth::MixTone(jump, Voiced(voice, p, p * 2.2f, 0.13f, 0.5f), 0.0f);
    Tone air{Waveform::NOISE, 0, 0, 0.5f, 0.08f, {0.01f, 0.04f, 0.3f, 0.04f}, 0.12f, 0.0f, 2500.0f, 7};
    Synth::MixTone(jump, air, 0.0f);
    sounds.jump = Synth::MakeClip(voice.name + " jump", std::move(jump));

    // A thump and a short falling "oof".
    ToneSheet hit;
    // The noise ignores the voice, so it is alike for all characters; the death effect below mixes
    // it in again.
    Tone thump{Waveform::NOISE, 0, 0, 0.5f, 0.05f, {0.002f, 0.04f, 0.2f, 0.05f}, 0.5f, 700.0f, 0.0f, 3};
    Synth::MixTone(hit, thump, 0.0f);
    Synth::MixTone(hit, Voiced(voice, p * 1.3f, p * 0.55f, 0.16f, 0.45f), 0.02f);
    sounds.hit = Synth::MakeClip(voice.name + " hit", std::move(hit));

    // Three sagging notes, the last one long.
    ToneSheet death;
    Synth::MixTone(death, thump, 0.0f);
    const float steps[] = {1.2f, 1.0f, 0.84f};
    for (int i = 0; i < 3; ++i)
    {
        float f = p * steps[i];
        float length = i == 2 ? 0.42f : 0.14f;
        // Notes start at 0.05, 0.25 and 0.45 seconds. The first two last 0.14, which leaves a
        // short gap before the next.
        Synth::MixTone(death, Voiced(voice, f, f * (i == 2 ? 0.6f : 0.94f), length, 0.45f), 0.05f + 0.2f * float(i));
    }
    sounds.death = Synth::MakeClip(voice.name + " death", std::move(death));
    return sounds;
}

} // namespace game
