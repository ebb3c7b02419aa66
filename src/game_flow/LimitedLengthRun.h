#pragma once
#include "game_flow/Modifier.h"

namespace game
{

// A run that ends at a set distance, straight back to the loadout.
class LimitedLengthRun : public Modifier
{
public:
    explicit LimitedLengthRun(float dist) : distance(dist) {}

    float distance; // world units

    void OnRunStart(GameState& state) override;
    void OnRunTick(GameState& state) override;
    bool OnRunEnd(GameState& state) override;
    // The distance still to run, as "420m left".
    std::string Progress(const GameState& state) const override;
};

} // namespace game
