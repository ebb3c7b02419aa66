#pragma once
#include "platform/audio/AudioClip.h"

namespace game
{

// The run's own little sounds, synthesized once: a fishbone, a gem, a slide and a power-up.
struct RunSounds
{
    platform::AudioClipPtr coin;
    platform::AudioClipPtr premium;
    platform::AudioClipPtr slide;
    platform::AudioClipPtr powerUp;

    static const RunSounds& Get();
};

} // namespace game
