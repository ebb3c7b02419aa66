/*
 * Puts the invincibility effect into the start, tick and end hooks of a consumable, with its name
 * and prices fixed in code.
 */
#pragma once
#include "consumables/Consumable.h"

namespace game
{

// Obstacles do nothing while it lasts; the runner blinks.
class Invincibility : public Consumable
{
public:
    ConsumableType GetConsumableType() const override { return ConsumableType::INVINCIBILITY; }
    std::string GetConsumableName() const override { return "Invincible"; }
    int GetPrice() const override { return 1500; }
    int GetPremiumCost() const override { return 5; }
    // Sets the collider's flag again on each call, so something else clearing it has no lasting
    // effect.
    void Tick(CharacterInputController& c) override;
    platform::Routine Started(CharacterInputController& c) override;
    void Ended(CharacterInputController& c) override;
};

} // namespace game
