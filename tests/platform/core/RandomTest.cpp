/*
 * Checks that a seed fixes the stream of Random::Range, and that an int range leaves out its upper
 * bound while a float range may reach it.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

using platform::Random;

TEST(Random, SameSeedGivesSameStreamAndBoundsHold)
{
    Random::InitState(42);
    int a[16];
    for (int& v : a)
        v = Random::Range(0, 3);
    Random::InitState(42);
    for (int v : a)
        EXPECT_EQ(v, Random::Range(0, 3));

    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 10000; ++i)
    {
        int r = Random::Range(-2, 2);
        EXPECT_GE(r, -2);
        EXPECT_LT(r, 2);
        float f = Random::Range(1.5f, 2.5f);
        EXPECT_GE(f, 1.5f);
        EXPECT_LE(f, 2.5f);
        sawLow |= r == -2;
        sawHigh |= r == 1;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(Random::Range(5, 2), 5);
}
