#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace game
{

// One row of a leaderboard: rank, name and score; the player's row may carry a name field instead.
class HighscoreUI : public platform::Behaviour
{
public:
    platform::Ref<platform::Text> number;
    platform::Ref<platform::Text> playerName;
    platform::Ref<platform::InputField> inputName;
    platform::Ref<platform::Text> score;
};

} // namespace game
