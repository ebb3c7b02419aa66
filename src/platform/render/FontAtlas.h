#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform
{

class ByteWriter;
class ByteReader;

enum class FontStyle
{
    REGULAR,
    BOLD,
};

// One baked glyph: its atlas rectangle (uv, top row first) and its quad relative to the pen on
// the baseline, in pixels at the atlas's bake size with y up.
struct Glyph
{
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float left = 0, bottom = 0, right = 0, top = 0;
    float advance = 0;
};

struct PositionedGlyph
{
    uint32_t codepoint = 0;
    const Glyph* glyph = nullptr; // null for glyphs with no ink (spaces)
    float x = 0;                  // pen position on the baseline, pixels from the block's top-left, y up
    float y = 0;
    float scale = 1; // pixel size over bake size
};

struct TextLine
{
    size_t firstGlyph = 0;
    size_t glyphCount = 0;
    float width = 0;
};

// Text laid out for one size and style: lines top to bottom, glyphs left-aligned on each line.
struct TextLayout
{
    std::vector<PositionedGlyph> glyphs;
    std::vector<TextLine> lines;
    float width = 0; // widest line
    float height = 0;
    float lineHeight = 0;
};

// Regular and bold DejaVu Sans rasterised by stb_truetype into one single-channel signed-distance
// atlas at start-up, so any text size stays sharp. Measures and lays out UTF-8 text.
class FontAtlas
{
public:
    static std::string DefaultFontPath(FontStyle style);

    // Bakes both faces; a missing or unreadable file logs an error and leaves that face empty
    // (its text measures as zero and draws nothing).
    bool Load(const std::string& regularPath = DefaultFontPath(FontStyle::REGULAR),
              const std::string& boldPath = DefaultFontPath(FontStyle::BOLD));
    bool isLoaded() const { return m_Loaded; }

    // maxWidth <= 0 means no wrapping; '\n' always breaks. Words longer than a line are split.
    TextLayout Layout(std::string_view utf8, float size, FontStyle style, float maxWidth = 0) const;
    // The same into `out`, reusing its lists: for text laid out every frame. Main thread only.
    void Layout(std::string_view utf8, float size, FontStyle style, float maxWidth, TextLayout& out) const;
    float MeasureWidth(std::string_view utf8, float size, FontStyle style) const;
    float LineHeight(float size, FontStyle style) const;
    float Ascent(float size, FontStyle style) const;
    // The glyph drawn for a codepoint: its own, else U+FFFD, else '?', else null.
    const Glyph* Find(uint32_t codepoint, FontStyle style) const;

    int width() const { return m_Width; }
    int height() const { return m_Height; }
    const std::vector<uint8_t>& pixels() const { return m_Pixels; }
    // Frees the pixels once a renderer has its own copy; the glyphs stay for layout.
    void ReleasePixels() { std::vector<uint8_t>().swap(m_Pixels); }
    float bakeSize() const { return k_BakeSize; }
    uint32_t revision() const { return m_Revision; }

    // Invalid or truncated sequences become U+FFFD, one per bad byte.
    static std::u32string DecodeUtf8(std::string_view utf8);
    static void DecodeUtf8(std::string_view utf8, std::u32string& out);

    static constexpr float k_BakeSize = 40.0f;

    // The loaded atlas as bytes, and back (false on damaged bytes); see BakedAtlases.
    void Save(ByteWriter& out) const;
    bool Restore(ByteReader& in);

private:
    struct Face
    {
        std::unordered_map<uint32_t, Glyph> glyphs;
        float ascent = 0, descent = 0, lineGap = 0; // pixels at bake size
        std::vector<uint8_t> ttf;
        std::vector<float> asciiKerning; // printable ASCII pairs, pixels at bake size
        bool loaded = false;
    };
    bool LoadFace(Face& face, const std::string& path);
    float Kerning(const Face& face, uint32_t left, uint32_t right) const;

    Face m_Faces[2];
    // Scratch for Layout and MeasureWidth, kept so that per-frame text allocates nothing.
    mutable std::u32string m_Text;
    mutable std::vector<float> m_Advance;
    mutable TextLayout m_Measured;
    std::vector<uint8_t> m_Pixels;
    int m_Width = 0;
    int m_Height = 0;
    int m_PenX = 0, m_PenY = 0, m_RowHeight = 0;
    uint32_t m_Revision = 0;
    bool m_Loaded = false;
};

} // namespace platform
