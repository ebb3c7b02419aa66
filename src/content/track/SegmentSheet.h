#pragma once
#include <string>
#include <vector>

namespace game
{

// What lines a segment's sides.
enum class Scenery
{
    TOWN,        // houses behind picket fences, lamps, trees
    PARK,        // hedges, trees, benches
    HIGH_STREET, // a row of shops with awnings
};

// One segment template as the level designer lists it.
struct SegmentSheet
{
    std::string key;
    float length = 20.0f;
    float turn = 0.0f; // degrees the heading swings at the middle, back to straight at the end; positive swings right
    Scenery scenery = Scenery::TOWN;
    std::vector<float> obstaclePositions;
    std::vector<std::string> possibleObstacles;
};

} // namespace game
