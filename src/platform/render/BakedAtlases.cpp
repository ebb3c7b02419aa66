#include "platform/render/BakedAtlases.h"

// Defined by the baked object the game binary links; absent (null) everywhere else.
extern "C" const uint8_t fishbone_baked_atlases[] __attribute__((weak));
extern "C" const uint8_t fishbone_baked_atlases_end[] __attribute__((weak));

namespace platform
{

namespace
{
constexpr uint32_t k_Magic = 0x54414246; // "FBAT"
constexpr uint32_t k_Version = 1;
} // namespace

std::vector<uint8_t> BakedAtlases::Save(const FontAtlas& fonts, const IconAtlas& icons)
{
    ByteWriter out;
    out.Put(k_Magic);
    out.Put(k_Version);
    fonts.Save(out);
    icons.Save(out);
    return std::move(out.bytes);
}

bool BakedAtlases::Restore(const uint8_t* data, size_t size, FontAtlas& fonts, IconAtlas& icons)
{
    ByteReader in(data, size);
    uint32_t magic = 0, version = 0;
    if (!in.Get(magic) || magic != k_Magic || !in.Get(version) || version != k_Version)
        return false;
    FontAtlas f;
    IconAtlas i;
    if (!f.Restore(in) || !i.Restore(in) || !in.atEnd())
        return false;
    fonts = std::move(f);
    icons = std::move(i);
    return true;
}

bool BakedAtlases::RestoreLinked(FontAtlas& fonts, IconAtlas& icons)
{
    if (!fishbone_baked_atlases || !fishbone_baked_atlases_end)
        return false;
    return Restore(fishbone_baked_atlases, static_cast<size_t>(fishbone_baked_atlases_end - fishbone_baked_atlases),
                   fonts, icons);
}

} // namespace platform
