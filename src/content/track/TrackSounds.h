#pragma once
#include "platform/audio/AudioClip.h"

namespace game
{

// The obstacles' synthesized sounds, made once at start-up and shared by every instance.
struct TrackSounds
{
    platform::AudioClipPtr barricadeHit; // a wooden clatter
    platform::AudioClipPtr fenceHit;     // a hollow knock
    platform::AudioClipPtr barHit;       // a metal bong
    platform::AudioClipPtr dogHit;       // a startled yelp
    platform::AudioClipPtr tinHit;       // a tinny clang
    platform::AudioClipPtr dogPatrol;    // pattering paws and a yap, looped
    platform::AudioClipPtr tinRolling;   // a rattling roll, looped
    platform::AudioClipPtr tinWhistle;   // a rising whistle, looped

    static TrackSounds Make();
};

} // namespace game
