#include "platform/render/BakedAtlases.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

// Defined by the baked object the game binary links; absent (null) everywhere else.
extern "C" const uint8_t fishbone_baked_atlases[] __attribute__((weak));
extern "C" const uint8_t fishbone_baked_atlases_end[] __attribute__((weak));

namespace platform
{

namespace
{
constexpr uint32_t k_Magic = 0x54414246; // "FBAT"
constexpr uint32_t k_Version = 2; // 2: the icons' mip levels

// The block is read once, at start: its pages would otherwise stay resident all session beside the
// GL's copy. They are the binary's own, so a later read would still find the bytes.
void ReleasePages(const uint8_t* begin, const uint8_t* end)
{
#if defined(__linux__)
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (reinterpret_cast<uintptr_t>(begin) + page - 1) & ~(page - 1);
    const uintptr_t last = reinterpret_cast<uintptr_t>(end) & ~(page - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
#else
    (void)begin;
    (void)end;
#endif
}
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
    const bool restored = Restore(fishbone_baked_atlases,
                                  static_cast<size_t>(fishbone_baked_atlases_end - fishbone_baked_atlases), fonts, icons);
    ReleasePages(fishbone_baked_atlases, fishbone_baked_atlases_end);
    return restored;
}

} // namespace platform
