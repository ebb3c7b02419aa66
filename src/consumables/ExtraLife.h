#pragma once
#include "consumables/Consumable.h"

namespace game
{

// A spare life, or ten coins for a runner who has all three.
class ExtraLife : public Consumable
{
public:
    static constexpr int k_MaxLives = 3;
    static constexpr int k_CoinValue = 10;

    ConsumableType GetConsumableType() const override { return ConsumableType::EXTRALIFE; }
    std::string GetConsumableName() const override { return "Life"; }
    int GetPrice() const override { return 2000; }
    int GetPremiumCost() const override { return 5; }
    bool CanBeUsed(CharacterInputController& c) override;
    platform::Routine Started(CharacterInputController& c) override;
};

} // namespace game
