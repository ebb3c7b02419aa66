#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace platform
{

// The smaller levels of an image, for sampling it minified. Made on the CPU because a software GL
// builds a whole blit pipeline the first time it is asked to make them, a fifth of a second at start.
struct MipLevel
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

namespace MipChain
{
// Every level below the given one, down to 1x1; each pixel is the rounded mean of the 2x2 it covers
// (an odd last row or column is left out, as a box filter does). `channels` bytes a pixel.
std::vector<MipLevel> Build(int width, int height, int channels, std::span<const uint8_t> pixels);
} // namespace MipChain

} // namespace platform
