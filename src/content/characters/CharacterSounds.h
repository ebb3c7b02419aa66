#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/Oscillator.h"

#include <string>

namespace game
{

// How a character sounds: the synthesized jump, hit and death effects share its pitch and timbre.
struct CharacterVoice
{
    std::string name;
    float pitch = 440.0f; // Hz the jump starts from
    platform::Waveform waveform = platform::Waveform::TRIANGLE;
    float brightness = 3000.0f; // low-pass cutoff in Hz
};

struct CharacterSounds
{
    platform::AudioClipPtr jump;
    platform::AudioClipPtr hit;
    platform::AudioClipPtr death;

    static CharacterSounds Make(const CharacterVoice& voice);
};

} // namespace game
