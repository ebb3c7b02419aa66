#pragma once
#include "platform/audio/AudioClip.h"

#include <vector>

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
    // The lists the moving obstacles pick from, which their instances point into.
    std::vector<platform::AudioClipPtr> dogPatrolSounds; // dogPatrol
    std::vector<platform::AudioClipPtr> tinMovingSounds; // tinRolling, tinWhistle

    static TrackSounds Make();
};

} // namespace game
