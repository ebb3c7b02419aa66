#pragma once
#include "consumables/Consumable.h"

namespace game
{

// Doubles the score multiplier for a full duration from the moment it takes effect.
class Score2Multiplier : public Consumable
{
public:
    ConsumableType GetConsumableType() const override { return ConsumableType::SCORE_MULTIPLAYER; }
    std::string GetConsumableName() const override { return "x2"; }
    int GetPrice() const override { return 750; }
    int GetPremiumCost() const override { return 0; }
    platform::Routine Started(CharacterInputController& c) override;
    void Ended(CharacterInputController& c) override;

    int MultiplyModify(int multi) const { return multi * 2; }
};

} // namespace game
