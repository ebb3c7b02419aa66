#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <string>

namespace game
{

class Leaderboard;

namespace screens
{

// A table of `rows` high-score rows and the player's row below them, filling area; the player's row
// holds a name field ("NameField") when nameField is set. The Leaderboard goes on holder, the object
// its Open shows.
Leaderboard* BuildLeaderboardTable(platform::RectTransform& area, int rows, bool nameField,
                                   platform::GameObject& holder);

// The whole high-score table as a popup over the menus, hidden until opened; its close button is
// "CloseLeaderboardButton".
Leaderboard* BuildLeaderboardScreen(const std::string& name, int sortOrder);

} // namespace screens
} // namespace game
