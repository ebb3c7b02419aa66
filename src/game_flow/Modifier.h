#pragma once
#include <string>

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

    // What the run screen shows under the counters while the run lasts: the mode's name (set by
    // whoever picked the mode; empty shows nothing) and the rule's own progress.
    std::string modeName;
    virtual std::string Progress(const GameState& /*state*/) const { return {}; }
};

} // namespace game
