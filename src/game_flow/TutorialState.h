#pragma once
#include "game_flow/GameState.h"

namespace game
{

// The run state under another class name; it answers "Game" too, so a scene holds one or the other.
class TutorialState : public GameState
{
};

} // namespace game
