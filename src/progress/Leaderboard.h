#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "progress/HighscoreUI.h"

#include <cstdint>

namespace game
{

// The high-score table on screen: entriesCount rows under entriesRoot, with the player's row placed
// among them where the player's score would rank.
class Leaderboard : public platform::Behaviour
{
public:
    platform::Ref<platform::RectTransform> entriesRoot;
    int32_t entriesCount = 0;
    // A child of entriesRoot; its score text holds the player's score whenever displayPlayer is set.
    platform::Ref<HighscoreUI> playerEntry;
    bool forcePlayerDisplay = false;
    bool displayPlayer = true;

    // Shows the leaderboard's object, then fills it.
    void Open();
    // Rebuilds the rows from the profile's table; rows are numbered by their place among the children.
    void Populate();
    void Close();
};

} // namespace game
