#pragma once
#include <cstdint>
#include <vector>

namespace platform
{

// An RGBA8 image a material samples; the GL backend uploads it on first use and again when
// revision changes.
struct Texture
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4 bytes, top row first
    bool linearFilter = true;
    bool repeat = true;
    uint32_t revision = 0;
};

} // namespace platform
