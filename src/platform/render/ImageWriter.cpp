/*
 * Refuses an RGBA buffer too small for its stated size, then has stb_image_write encode it as a
 * PNG, logging either failure.
 */
#include "platform/render/ImageWriter.h"

#include "platform/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace platform
{

bool ImageWriter::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba)
{
    // The product is taken in size_t, not int; spare bytes are accepted.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    {
        Log::Error("ImageWriter: no image to write to " + path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4))
    {
        Log::Error("ImageWriter: cannot write " + path);
        return false;
    }
    return true;
}

} // namespace platform
