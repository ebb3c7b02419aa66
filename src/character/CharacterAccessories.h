#pragma once
#include "platform/core/Component.h"

#include <cstdint>
#include <string>

namespace game
{

// One wearable object inside a character model, with what it costs in the shop.
class CharacterAccessories : public platform::Component
{
public:
    // The profile records an owned accessory as characterName + ":" + accessoryName.
    std::string accessoryName;
    int32_t cost = 0;
    int32_t premiumCost = 0;
    std::string accessoryIcon; // icon atlas name
};

} // namespace game
