#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform
{

// Writes images to disk (screenshots).
class ImageWriter
{
public:
    // rgba holds width * height * 4 bytes, top row first. Returns false (and logs) on failure.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
};

} // namespace platform
