/*
 * Runs one xorshift stream held in s_State, which InitState must fill before drawing, as an
 * all-zero state yields only zeros. The fixed seed is separate: it changes what ClockSeed returns,
 * not the stream itself.
 */
#include "platform/core/Random.h"

#include "platform/core/StaticReset.h"

#include <chrono>

namespace platform
{

uint32_t Random::s_State[4] = {};
bool Random::s_HasFixedSeed = false;
uint32_t Random::s_FixedSeed = 0;

namespace
{
StaticReset s_Reset([] {
    Random::SetFixedSeed(0, false);
    Random::InitState(0);
});
} // namespace

void Random::InitState(uint32_t seed)
{
    // Spread the seed over the state the usual way for xorshift (1812433253 is the MT19937 multiplier).
    s_State[0] = seed;
    // The added 1 keeps the state from being all zero even for seed 0, where this word becomes 1.
    s_State[1] = s_State[0] * 1812433253u + 1u;
    s_State[2] = s_State[1] * 1812433253u + 1u;
    s_State[3] = s_State[2] * 1812433253u + 1u;
}

uint32_t Random::NextUInt()
{
    uint32_t t = s_State[0] ^ (s_State[0] << 11);
    s_State[0] = s_State[1];
    s_State[1] = s_State[2];
    s_State[2] = s_State[3];
    s_State[3] = s_State[3] ^ (s_State[3] >> 19) ^ t ^ (t >> 8);
    return s_State[3];
}

int Random::Range(int min, int max)
{
    if (max <= min)
        return min;
    // Widened to 64 bits because max - min can overflow an int. For Range(3, 7) the span is 4, and
    // a draw of 10 gives 3 + 10 % 4 = 5.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextUInt() % span));
}

float Random::value()
{
    // 23 bits divided by (2^23 - 1) reaches both 0 and 1 exactly.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

void Random::SetFixedSeed(uint32_t seed, bool fixed)
{
    s_FixedSeed = seed;
    s_HasFixedSeed = fixed;
}

bool Random::HasFixedSeed() { return s_HasFixedSeed; }
uint32_t Random::FixedSeed() { return s_FixedSeed; }

uint32_t Random::ClockSeed()
{
    if (s_HasFixedSeed)
        return s_FixedSeed;
    auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    // Folds the high half of the tick count into the low half before cutting it to 32 bits.
    return static_cast<uint32_t>(now ^ (now >> 32));
}

} // namespace platform
