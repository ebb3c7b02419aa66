#pragma once

namespace game
{

class GameState;

// The rules of one run, consulted at its start, on every frame and at its end. The plain one
// changes nothing and lets the run end in the usual way.
class Modifier
{
public:
    virtual ~Modifier() = default;
    virtual void OnRunStart(GameState& /*state*/) {}
    virtual void OnRunTick(GameState& /*state*/) {}
    // True: the run state ends the run itself. False: the modifier has ended it.
    virtual bool OnRunEnd(GameState& /*state*/) { return true; }
};

} // namespace game
