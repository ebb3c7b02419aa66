#pragma once
#include <cstdint>

namespace game
{

// Kind of power-up; the values are stored in the save file, so they never change.
enum class ConsumableType : int32_t
{
    NONE = 0,
    COIN_MAG = 1,
    SCORE_MULTIPLAYER = 2,
    INVINCIBILITY = 3,
    EXTRALIFE = 4,
    MAX_COUNT = 5,
};

} // namespace game
