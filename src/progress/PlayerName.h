#pragma once
#include <string_view>

namespace game
{

// The rule for the name a player types for the high-score table.
struct PlayerName
{
    // Characters, as the name field counts them.
    static constexpr int k_MaxLength = 20;
    // The name a score goes under when the field is left empty.
    static constexpr std::string_view k_Default = "Rusty Paws";

    // Nothing but spaces counts as no name at all.
    static bool IsEmpty(std::string_view name) { return name.find_first_not_of(' ') == std::string_view::npos; }
};

} // namespace game
