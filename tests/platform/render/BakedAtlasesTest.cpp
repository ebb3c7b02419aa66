#include "platform/core/StaticReset.h"
#include "platform/render/BakedAtlases.h"

#include <gtest/gtest.h>

using namespace platform;

namespace
{
void Ring(IconPainter& p) { p.Fill(IconShapes::Ring({0.5f, 0.5f}, 0.3f, 0.1f), Color::White()); }

// Atlases drawn as a start draws them, with one icon of content's, and their bytes.
struct Baked
{
    FontAtlas fonts;
    IconAtlas icons;
    std::vector<uint8_t> bytes;
    explicit Baked(int iconSize)
    {
        StaticReset::RunAll();
        IconAtlas::RegisterIcon("test_ring", Ring);
        EXPECT_TRUE(fonts.Load());
        icons.Build(iconSize);
        bytes = BakedAtlases::Save(fonts, icons);
    }
};
} // namespace

// What the build bakes is what a start would have drawn: the same pixels, glyphs, layout and icons.
TEST(BakedAtlases, RestoreGivesBackTheAtlasesAsBuilt)
{
    Baked baked(32);
    const FontAtlas& fonts = baked.fonts;
    const IconAtlas& icons = baked.icons;
    FontAtlas restoredFonts;
    IconAtlas restoredIcons;
    ASSERT_TRUE(BakedAtlases::Restore(baked.bytes.data(), baked.bytes.size(), restoredFonts, restoredIcons));
    EXPECT_TRUE(restoredFonts.isLoaded());
    EXPECT_EQ(restoredFonts.pixels(), fonts.pixels());
    EXPECT_EQ(restoredFonts.height(), fonts.height());
    for (FontStyle style : {FontStyle::REGULAR, FontStyle::BOLD})
    {
        EXPECT_FLOAT_EQ(restoredFonts.MeasureWidth("Wavy AV fishbones, 1 234 m", 37.0f, style),
                        fonts.MeasureWidth("Wavy AV fishbones, 1 234 m", 37.0f, style));
        EXPECT_FLOAT_EQ(restoredFonts.LineHeight(20.0f, style), fonts.LineHeight(20.0f, style));
        ASSERT_NE(restoredFonts.Find(0xE9, style), nullptr);
        EXPECT_EQ(restoredFonts.Find(0xE9, style)->u1, fonts.Find(0xE9, style)->u1);
    }
    EXPECT_EQ(restoredIcons.pixels(), icons.pixels());
    // The levels the GL samples minified icons from, as they were once made at start.
    const std::vector<MipLevel> made = MipChain::Build(icons.width(), icons.height(), 4, icons.pixels());
    ASSERT_EQ(restoredIcons.mips().size(), made.size());
    for (size_t i = 0; i < made.size(); ++i)
    {
        EXPECT_EQ(restoredIcons.mips()[i].width, made[i].width);
        EXPECT_EQ(restoredIcons.mips()[i].height, made[i].height);
        EXPECT_EQ(restoredIcons.mips()[i].pixels, made[i].pixels) << "level " << i + 1;
    }
    EXPECT_EQ(restoredIcons.names(), icons.names());
    ASSERT_NE(restoredIcons.Find("test_ring"), nullptr);
    EXPECT_EQ(restoredIcons.Find("test_ring")->u0, icons.Find("test_ring")->u0);
    EXPECT_FALSE(restoredIcons.isStale());
}

TEST(BakedAtlases, DamagedOrOutOfDateBytesAreRefusedAndChangeNothing)
{
    Baked baked(16);
    const std::vector<uint8_t>& bytes = baked.bytes;
    FontAtlas outFonts;
    IconAtlas outIcons;
    for (size_t cut : {size_t(0), size_t(3), bytes.size() / 2, bytes.size() - 1})
        EXPECT_FALSE(BakedAtlases::Restore(bytes.data(), cut, outFonts, outIcons)) << cut;
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(BakedAtlases::Restore(longer.data(), longer.size(), outFonts, outIcons));
    std::vector<uint8_t> wrongMagic = bytes;
    wrongMagic[0] ^= 0xFF;
    EXPECT_FALSE(BakedAtlases::Restore(wrongMagic.data(), wrongMagic.size(), outFonts, outIcons));
    // Icons registered since the bake: the bytes no longer hold every icon.
    IconAtlas::RegisterIcon("test_ring_2", Ring);
    EXPECT_FALSE(BakedAtlases::Restore(bytes.data(), bytes.size(), outFonts, outIcons));
    EXPECT_FALSE(outFonts.isLoaded());
    EXPECT_FALSE(outIcons.isBuilt());
    // This test binary links no baked block.
    EXPECT_FALSE(BakedAtlases::RestoreLinked(outFonts, outIcons));
}
