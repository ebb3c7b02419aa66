/*
 * Builds an image's mip chain by box filtering, each level halved from the one before it rather
 * than from the full image. The source view and its width and height step down together after each
 * level.
 */
#include "platform/render/MipChain.h"

#include <algorithm>
#include <cassert>

namespace platform
{

std::vector<MipLevel> MipChain::Build(int width, int height, int channels, std::span<const uint8_t> pixels)
{
    assert(width > 0 && height > 0 && channels > 0);
    assert(pixels.size() >= static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels));
    std::vector<MipLevel> levels;
    // Halving an int side reaches 1 in at most 30 steps, so the list never regrows.
    levels.reserve(32);
    int w = width, h = height;
    std::span<const uint8_t> source = pixels;
    // A 5x3 image gives 2x1, then 1x1; a 1x1 image gives an empty list.
    while (w > 1 || h > 1)
    {
        MipLevel level;
        level.width = std::max(1, w / 2);
        level.height = std::max(1, h / 2);
        level.pixels.resize(static_cast<size_t>(level.width) * static_cast<size_t>(level.height) * static_cast<size_t>(channels));
        auto at = [&](int x, int y, int c) {
            return static_cast<unsigned>(source[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * static_cast<size_t>(channels) + static_cast<size_t>(c)]);
        };
        for (int y = 0; y < level.height; ++y)
        {
            // The clamp matters once a side is down to 1: both rows are then row 0, counted twice,
            // so the mean stays right.
            int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            for (int x = 0; x < level.width; ++x)
            {
                int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                for (int c = 0; c < channels; ++c)
                {
                    unsigned sum = at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c);
                    level.pixels[(static_cast<size_t>(y) * static_cast<size_t>(level.width) + static_cast<size_t>(x)) * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
                        static_cast<uint8_t>((sum + 2) / 4);
                }
            }
        }
        levels.push_back(std::move(level));
        w = levels.back().width;
        h = levels.back().height;
        // Must follow the push, since the view needs pixels that outlive this pass.
        source = levels.back().pixels;
    }
    return levels;
}

} // namespace platform
