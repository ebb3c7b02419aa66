#include "content/race/RaceSounds.h"

#include "platform/audio/Synth.h"
#include "platform/core/StaticReset.h"

#include <memory>
#include <vector>

namespace game
{

namespace
{
using namespace platform;

std::unique_ptr<RaceSounds> s_Sounds;
StaticReset s_Reset([] { s_Sounds.reset(); });

// A music-box tine: a bright strike that rings away, with a quiet octave above.
void Tine(ToneSheet& out, float note, float at, float ring, float volume)
{
    // Held for the ring: the level falls to nothing over it.
    Synth::MixTone(out, Tone{Waveform::SINE, Synth::MidiToFrequency(note), 0.0f, 0.5f, ring,
                             {0.002f, ring, 0.0f, 0.04f}, volume, 0.0f, 0.0f, 1},
                   at);
    Synth::MixTone(out, Tone{Waveform::TRIANGLE, Synth::MidiToFrequency(note + 12.0f), 0.0f, 0.5f, ring * 0.4f,
                             {0.001f, ring * 0.4f, 0.0f, 0.03f}, volume * 0.35f, 0.0f, 0.0f, 1},
                   at);
}

ToneSheet Jingle()
{
    // Sixteen quarter-second steps: a skipping playground tune in C, the last note held.
    const float melody[] = {76, 79, 81, 79, 76, 74, 72, 74, 76, 79, 81, 84, 81, 79, 76, 72};
    const float bass[] = {48, 55, 53, 55};
    constexpr float k_Step = 0.25f;
    ToneSheet out;
    for (int i = 0; i < 16; ++i)
    {
        bool last = i == 15;
        Tine(out, melody[i], k_Step * static_cast<float>(i), last ? 0.45f : 0.3f, 0.42f);
        if (i % 4 == 0)
            Tine(out, bass[i / 4], k_Step * static_cast<float>(i), 0.6f, 0.3f);
    }
    Tine(out, 60.0f, k_Step * 15.0f, 0.45f, 0.3f);
    return out;
}

RaceSounds Make()
{
    RaceSounds sounds;
    sounds.jingle = Synth::MakeClip("race-jingle", Jingle());
    ToneSheet pop;
    Synth::MixTone(pop, Tone{Waveform::NOISE, 0.0f, 0.0f, 0.5f, 0.05f, {0.001f, 0.08f, 0.1f, 0.1f}, 0.5f, 4000.0f, 600.0f, 7},
                   0.0f);
    Synth::MixTone(pop, Tone{Waveform::SQUARE, 900.0f, 1800.0f, 0.3f, 0.08f, {0.002f, 0.05f, 0.3f, 0.06f}, 0.12f, 3000.0f,
                             0.0f, 1},
                   0.03f);
    sounds.pop = Synth::MakeClip("race-pop", std::move(pop));
    return sounds;
}
} // namespace

const RaceSounds& RaceSounds::Get()
{
    if (!s_Sounds)
        s_Sounds = std::make_unique<RaceSounds>(Make());
    return *s_Sounds;
}

} // namespace game
