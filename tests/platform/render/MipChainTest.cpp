#include "platform/render/MipChain.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(MipChain, HalvesDownToOnePixelAveragingEachSquare)
{
    // 4x2 RGBA: the left square is pure red and half-transparent, the right one a grey ramp.
    std::vector<uint8_t> image = {
        255, 0, 0, 128, 255, 0, 0, 128, 0, 0, 0, 255, 10, 10, 10, 255,
        255, 0, 0, 128, 255, 0, 0, 128, 20, 20, 20, 255, 31, 31, 31, 255,
    };
    std::vector<MipLevel> levels = MipChain::Build(4, 2, 4, image);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].width, 2);
    EXPECT_EQ(levels[0].height, 1);
    EXPECT_EQ(levels[0].pixels, (std::vector<uint8_t>{255, 0, 0, 128, 15, 15, 15, 255})); // 61/4 rounds to 15
    EXPECT_EQ(levels[1].width, 1);
    EXPECT_EQ(levels[1].height, 1);
    EXPECT_EQ(levels[1].pixels, (std::vector<uint8_t>{135, 8, 8, 192}));
}

TEST(MipChain, ThinAndOddImagesKeepEveryLevelInside)
{
    struct Case
    {
        int width, height;
        std::vector<uint8_t> pixels; // one channel
        std::vector<std::vector<uint8_t>> levels;
    };
    const Case cases[] = {
        {1, 4, {0, 100, 200, 40}, {{50, 120}, {85}}}, // a column stays one wide
        {3, 1, {10, 20, 250}, {{15}}},                // the odd last column is left out
        {1, 1, {7}, {}},                              // nothing below a single pixel
    };
    for (const Case& c : cases)
    {
        std::vector<MipLevel> levels = MipChain::Build(c.width, c.height, 1, c.pixels);
        ASSERT_EQ(levels.size(), c.levels.size()) << c.width << "x" << c.height;
        for (size_t i = 0; i < levels.size(); ++i)
        {
            EXPECT_EQ(levels[i].pixels, c.levels[i]) << c.width << "x" << c.height << " level " << i + 1;
            EXPECT_EQ(levels[i].pixels.size(), static_cast<size_t>(levels[i].width * levels[i].height));
        }
    }
}
