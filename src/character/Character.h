#pragma once
#include "character/CharacterAccessories.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game
{

// Describes a playable character on the root of its template, and dresses the model in the chosen accessory.
class Character : public platform::Component
{
public:
    std::string characterName; // catalog key, profile key and the loader key of the model
    int32_t cost = 0;
    int32_t premiumCost = 0;
    // Objects inside this model; the index is the accessory's number.
    std::vector<platform::Ref<CharacterAccessories>> accessories;
    platform::Ref<platform::Animator> animator;
    std::string icon; // icon atlas name
    platform::AudioClipPtr jumpSound;
    platform::AudioClipPtr hitSound;
    platform::AudioClipPtr deathSound;

    // Shows exactly the accessory whose index is the profile's usedAccessory (callers pass that value;
    // it is used itself only while no profile exists). -1, or an index past the end, hides them all.
    void SetupAccesory(int accessory);
};

} // namespace game
