#pragma once

namespace game
{

enum class RaceResult
{
    WIN,
    LOSE,
    TIME_OVER,
};

// A result of the race: what happened, "Race again" and "Home" (the race's title). The bottom strip
// stays free for the banner.
void BuildRaceResultScreen(RaceResult result);

} // namespace game
