/*
 * Checks that the atlas measures text, breaks it into lines and decodes UTF-8, including what it
 * does with bad bytes and missing fonts. Loading happens once for the fixture's suite, and its
 * tests then only query the shared atlas through a static pointer. The plain tests at the end do
 * without that atlas: decoding is a static call, and the missing-font test builds an atlas of its
 * own.
 */
#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"
#include "platform/render/FontAtlas.h"

#include <gtest/gtest.h>

using namespace platform;

namespace
{
class FontAtlasTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Fonts = new FontAtlas();
        // The result is not looked at here; a failed load shows up in SetUp, before a test body
        // runs.
        s_Fonts->Load();
    }
    static void TearDownTestSuite()
    {
        delete s_Fonts;
        s_Fonts = nullptr;
    }
    void SetUp() override
    {
        StaticReset::RunAll();
        // A fatal failure in SetUp makes gtest skip the test body, so no test measures with an
        // atlas that has no fonts.
        ASSERT_TRUE(s_Fonts->isLoaded());
    }
    static FontAtlas* s_Fonts;
};
FontAtlas* FontAtlasTest::s_Fonts = nullptr;
} // namespace

TEST_F(FontAtlasTest, WidthScalesWithSizeAndBoldIsWider)
{
    float w32 = s_Fonts->MeasureWidth("Fishbones: 1250", 32, FontStyle::REGULAR);
    float w64 = s_Fonts->MeasureWidth("Fishbones: 1250", 64, FontStyle::REGULAR);
    // The text has 15 characters, so 160 asks for a little under 11 units each at size 32: a loose
    // floor that does not tie the test to exact font metrics.
    EXPECT_GT(w32, 32 * 5);
    EXPECT_NEAR(w64, 2 * w32, 0.01f * w64);
    EXPECT_GT(s_Fonts->MeasureWidth("Fishbones: 1250", 32, FontStyle::BOLD), w32);
    EXPECT_LT(s_Fonts->MeasureWidth("iii", 32, FontStyle::REGULAR), s_Fonts->MeasureWidth("MMM", 32, FontStyle::REGULAR));
    EXPECT_EQ(s_Fonts->MeasureWidth("", 32, FontStyle::REGULAR), 0.0f);
}

TEST_F(FontAtlasTest, WrapsAtSpacesSplitsLongWordsAndHonoursNewlines)
{
    const float size = 30;
    float oneTwo = s_Fonts->MeasureWidth("one two", size, FontStyle::REGULAR);
    // The extra unit leaves room for rounding: "one two" fits, while adding "three" does not.
    TextLayout wrapped = s_Fonts->Layout("one two three", size, FontStyle::REGULAR, oneTwo + 1);
    ASSERT_EQ(wrapped.lines.size(), 2u);
    EXPECT_NEAR(wrapped.lines[0].width, oneTwo, 0.01f);
    EXPECT_EQ(wrapped.lines[1].glyphCount, 5u); // "three", the space is not carried over
    EXPECT_NEAR(wrapped.height, 2 * wrapped.lineHeight, 1e-4f);
    EXPECT_LT(wrapped.glyphs[wrapped.lines[1].firstGlyph].y, wrapped.glyphs[0].y); // lines go down

    TextLayout split = s_Fonts->Layout("Supercalifragilistic", size, FontStyle::BOLD, 100);
    EXPECT_GT(split.lines.size(), 2u);
    // The word has 20 letters. Summing over the lines shows that splitting neither loses nor
    // repeats a letter, and adds no hyphen.
    size_t glyphs = 0;
    for (const TextLine& line : split.lines)
    {
        EXPECT_LE(line.width, 100.0f);
        EXPECT_GT(line.glyphCount, 0u);
        glyphs += line.glyphCount;
    }
    EXPECT_EQ(glyphs, 20u);

    // The two newlines in a row leave an empty line between "b" and "c", and it counts: a, b,
    // empty, c.
    EXPECT_EQ(s_Fonts->Layout("a\nb\n\nc", size, FontStyle::REGULAR).lines.size(), 4u);
    // Narrower than one glyph still makes progress, one glyph a line.
    EXPECT_EQ(s_Fonts->Layout("WWW", size, FontStyle::REGULAR, 1).lines.size(), 3u);
}

TEST_F(FontAtlasTest, AccentsHaveGlyphsAndUnknownCodepointsFallBack)
{
    // The cast gives every element the same type, which the braced list needs for its type to be
    // deduced.
    for (uint32_t cp : {uint32_t('A'), 0xE9u, 0x142u, 0x2605u})
    {
        const Glyph* g = s_Fonts->Find(cp, FontStyle::REGULAR);
        ASSERT_NE(g, nullptr) << cp;
        EXPECT_GT(g->u1, g->u0);
        EXPECT_LE(g->u1, 1.0f);
        EXPECT_LE(g->v1, 1.0f);
    }
    // Comparing pointers shows that the unknown codepoint shares the replacement character's own
    // glyph entry.
    EXPECT_EQ(s_Fonts->Find(0x4E2D, FontStyle::REGULAR), s_Fonts->Find(0xFFFD, FontStyle::REGULAR));
    // The three escaped bytes are U+4E2D, so this is six codepoints in more than six bytes. The
    // space has a glyph entry too.
    TextLayout l = s_Fonts->Layout("Pâté \xE4\xB8\xAD", 32, FontStyle::REGULAR);
    EXPECT_EQ(l.glyphs.size(), 6u);
}

TEST(FontAtlas, Utf8DecodingReplacesEachBadByte)
{
    struct Case
    {
        // A hex escape takes in every hex digit after it, so a literal with a following "a" has to
        // be cut in two.
        const char* text;
        std::u32string expected;
    } cases[] = {
        {"ab", U"ab"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"\xE2\x98\x85", U"\u2605"},
        {"\xF0\x9F\x90\x9F", U"\U0001F41F"},
        {"\xC3", U"\uFFFD"},                      // truncated
        {"\xE2\x98", U"\uFFFD\uFFFD"},            // truncated, each byte replaced
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong slash
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
        {"\xFF" "a", U"\uFFFDa"},
        {"\xC3(", U"\uFFFD("},                    // bad continuation keeps the next character
    };
    // Decoding resumes right after a bad byte. For C3 followed by "(", C3 becomes U+FFFD and "("
    // is then read as itself.
    for (const Case& c : cases)
        EXPECT_EQ(FontAtlas::DecodeUtf8(c.text), c.expected) << c.text;
}

TEST(FontAtlas, MissingFontLogsAndMeasuresNothing)
{
    StaticReset::RunAll();
    FontAtlas fonts;
    EXPECT_FALSE(fonts.Load("no-such-font.ttf", "also-missing.ttf"));
    EXPECT_FALSE(fonts.isLoaded());
    EXPECT_TRUE(Log::Contains(LogLevel::ERROR, "no-such-font.ttf"));
    // An atlas without fonts can still be asked: text measures zero and lays out to no glyphs.
    EXPECT_EQ(fonts.MeasureWidth("hello", 32, FontStyle::REGULAR), 0.0f);
    EXPECT_TRUE(fonts.Layout("hello", 32, FontStyle::BOLD).glyphs.empty());
}
