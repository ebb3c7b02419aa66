#pragma once
#include "platform/audio/AudioClip.h"

namespace game
{

// The race's synthesized sounds, made once.
struct RaceSounds
{
    // The robot's counting tune: a music-box phrase of about four seconds that ends on a held note.
    platform::AudioClipPtr jingle;
    // A soft party-popper pop for an elimination.
    platform::AudioClipPtr pop;

    static const RaceSounds& Get();
};

} // namespace game
