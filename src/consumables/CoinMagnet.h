#pragma once
#include "consumables/Consumable.h"
#include "platform/core/Math.h"

#include <array>

namespace platform
{
class Collider;
}

namespace game
{

// Pulls the regular coins in a wide box around the runner towards it.
class CoinMagnet : public Consumable
{
public:
    static constexpr platform::Vector3 k_HalfExtentsBox{20.0f, 1.0f, 1.0f};
    static constexpr uint32_t k_LayerMask = 256;

    ConsumableType GetConsumableType() const override { return ConsumableType::COIN_MAG; }
    std::string GetConsumableName() const override { return "Magnet"; }
    int GetPrice() const override { return 750; }
    int GetPremiumCost() const override { return 0; }
    void Tick(CharacterInputController& c) override;

private:
    std::array<platform::Collider*, 20> returnColls{};
};

} // namespace game
