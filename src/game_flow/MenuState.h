#pragma once
#include "game_flow/AState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <string>

namespace game
{

// A state that is a screen: its UI shows while it is on top. The runner's loadout and game-over
// screens are menu states until their full versions land.
class MenuState : public AState
{
public:
    std::string stateName;
    platform::Ref<platform::GameObject> screen;

    void Enter(AState* from) override;
    void Exit(AState* to) override;
    void Tick() override {}
    std::string GetName() const override { return stateName; }
};

} // namespace game
