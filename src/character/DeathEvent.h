#pragma once
#include <cstdint>
#include <string>

namespace game
{

// How a run ended: the hit that took the last life.
struct DeathEvent
{
    std::string character;
    std::string obstacleType;
    std::string themeUsed;
    int32_t coins = 0;
    int32_t premium = 0;
    int32_t score = 0;
    float worldDistance = 0.0f;
};

} // namespace game
