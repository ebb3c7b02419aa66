#include "content/RunSounds.h"

#include "platform/audio/Synth.h"
#include "platform/core/StaticReset.h"

#include <memory>
#include <vector>

namespace game
{

namespace
{
using namespace platform;

std::unique_ptr<RunSounds> s_Sounds;
StaticReset s_Reset([] { s_Sounds.reset(); });

Tone Chime(float note, float volume)
{
    return Tone{Waveform::TRIANGLE, Synth::MidiToFrequency(note), 0.0f, 0.5f, 0.06f, {0.002f, 0.05f, 0.4f, 0.08f}, volume,
                0.0f, 0.0f, 1};
}

RunSounds Make()
{
    RunSounds sounds;
    // Two bright notes a fifth apart: the classic pickup blip.
    ToneSheet coin;
    Synth::MixTone(coin, Chime(88.0f, 0.35f), 0.0f);
    Synth::MixTone(coin, Chime(95.0f, 0.3f), 0.045f);
    sounds.coin = Synth::MakeClip("fishbone", std::move(coin));

    // A rising sparkle of four notes for a gem.
    ToneSheet gem;
    const float notes[] = {84.0f, 88.0f, 91.0f, 96.0f};
    for (int i = 0; i < 4; ++i)
        Synth::MixTone(gem, Chime(notes[i], 0.3f), 0.05f * static_cast<float>(i));
    sounds.premium = Synth::MakeClip("gem", std::move(gem));

    // A soft falling swish of filtered noise.
    ToneSheet slide;
    Synth::MixTone(slide, Tone{Waveform::NOISE, 0.0f, 0.0f, 0.5f, 0.25f, {0.02f, 0.15f, 0.3f, 0.1f}, 0.3f, 1800.0f, 300.0f, 5},
                   0.0f);
    sounds.slide = Synth::MakeClip("slide", std::move(slide));

    // An upward sweep with a shimmer on top.
    ToneSheet power;
    Synth::MixTone(power, Tone{Waveform::SQUARE, 330.0f, 1320.0f, 0.3f, 0.25f, {0.005f, 0.1f, 0.6f, 0.1f}, 0.18f, 3000.0f, 0.0f, 1},
                   0.0f);
    Synth::MixTone(power, Chime(100.0f, 0.2f), 0.2f);
    sounds.powerUp = Synth::MakeClip("power-up", std::move(power));
    return sounds;
}
} // namespace

const RunSounds& RunSounds::Get()
{
    if (!s_Sounds)
        s_Sounds = std::make_unique<RunSounds>(Make());
    return *s_Sounds;
}

} // namespace game
