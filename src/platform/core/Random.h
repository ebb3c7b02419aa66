#pragma once
#include <cstdint>

namespace platform
{

// The engine's seeded random number generator (xorshift128), one stream for the whole game.
class Random
{
public:
    static void InitState(uint32_t seed);
    // Integer in [min, max); min when max <= min.
    static int Range(int min, int max);
    // Float in [min, max], both ends included.
    static float Range(float min, float max);
    // Float in [0, 1], both ends included.
    static float value();
    static uint32_t NextUInt();

    // The seed every clock-derived seed is replaced by (the --seed option), or 0 when none is set.
    static void SetFixedSeed(uint32_t seed, bool fixed);
    static bool HasFixedSeed();
    static uint32_t FixedSeed();
    // A seed from the clock, or the fixed seed when one is set.
    static uint32_t ClockSeed();

private:
    static uint32_t s_State[4];
    static bool s_HasFixedSeed;
    static uint32_t s_FixedSeed;
};

} // namespace platform
