#pragma once

namespace game
{

class GameOverState;

namespace screens
{

// The game-over card with its short high-score table and name field, the full table and the mission
// list it opens, all wired to state and hidden until the state is entered.
void BuildGameOverScreen(GameOverState& state);

} // namespace screens
} // namespace game
