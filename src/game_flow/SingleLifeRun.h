#pragma once
#include "game_flow/Modifier.h"

namespace game
{

// A run with one life, whatever the character brings or picks up; it ends straight in the loadout.
class SingleLifeRun : public Modifier
{
public:
    void OnRunStart(GameState& state) override;
    void OnRunTick(GameState& state) override;
    bool OnRunEnd(GameState& state) override;
};

} // namespace game
