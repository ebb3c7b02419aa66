#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <string>

namespace game
{

class GameManager;

// A screen of the runner, on the game manager's stack.
class AState : public platform::Behaviour
{
public:
    // Set by the manager when the state is registered.
    platform::Ref<GameManager> manager;

    // The state becomes the top of the stack; from is the previous top, or null for the first.
    virtual void Enter(AState* from) = 0;
    // The state stops being the top; to is the state that will be on top next.
    virtual void Exit(AState* to) = 0;
    // One frame of the state's work while it is on top (also while the time scale is 0).
    virtual void Tick() = 0;
    // The fixed name, the state's key in the registry.
    virtual std::string GetName() const = 0;
};

} // namespace game
