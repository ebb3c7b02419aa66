#pragma once
#include <cstdint>
#include <string>

namespace game
{

// One line of the local high-score table; ordered by score alone, higher first.
struct HighscoreEntry
{
    std::string name;
    int32_t score = 0;

    // Negative when other's score is smaller, so this entry goes first.
    int CompareTo(const HighscoreEntry& other) const
    {
        return other.score < score ? -1 : (other.score > score ? 1 : 0);
    }
};

} // namespace game
