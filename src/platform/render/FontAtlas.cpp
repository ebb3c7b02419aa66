/*
 * Bakes two font faces into one distance-field atlas and lays out text from the glyph metrics
 * gathered on the way. Load packs both faces through one shared pen and scales the uvs once the
 * final height is known, while Restore takes back the finished state Save wrote. Layout decodes
 * UTF-8, turns each codepoint into a pen advance, then breaks lines by adding those advances up.
 * Positioned glyphs point into the face tables, so a new Load or Restore makes earlier layouts
 * unusable. Layout and MeasureWidth share mutable scratch buffers, so they must not run at once on
 * one atlas.
 */
#include "platform/render/FontAtlas.h"

#include "platform/core/Log.h"
#include "platform/render/BakedAtlases.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace platform
{

namespace
{
constexpr int k_AtlasWidth = 1024;
constexpr int k_Padding = 5;               // SDF spread in pixels around each glyph
constexpr unsigned char k_OnEdge = 128;    // SDF value on the outline
// One pixel changes the value by 25.6, so it falls from 128 on the outline to 0 at 5 pixels out,
// where the padding ends.
constexpr float k_DistanceScale = 128.0f / k_Padding;
constexpr uint32_t k_Replacement = 0xFFFD;

// Latin text with the punctuation and symbols the game's copy uses.
std::vector<uint32_t> BakedCodepoints()
{
    std::vector<uint32_t> cps;
    for (uint32_t c = 32; c < 127; ++c)
        cps.push_back(c);
    for (uint32_t c = 160; c < 0x180; ++c)
        cps.push_back(c);
    for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2190u,
                       0x2191u, 0x2192u, 0x2193u, 0x2605u, 0x2665u, 0x266Au, k_Replacement})
        cps.push_back(c);
    return cps;
}

struct GlyphEntry
{
    uint32_t codepoint;
    Glyph glyph;
};

// What Layout may break at and trims from line ends; '\n' is left out because it ends a line by
// itself.
bool IsSpace(uint32_t c) { return c == ' ' || c == '\t' || c == 0xA0; }
} // namespace

std::string FontAtlas::DefaultFontPath(FontStyle style)
{
    return style == FontStyle::BOLD ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                    : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::u32string FontAtlas::DecodeUtf8(std::string_view s)
{
    std::u32string out;
    DecodeUtf8(s, out);
    return out;
}

void FontAtlas::DecodeUtf8(std::string_view s, std::u32string& out)
{
    out.clear();
    // Each pass below appends one codepoint and consumes at least one byte, so this is enough room
    // for any input.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size())
    {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the number of continuation bytes; -1 marks a stray
        // continuation byte or an impossible lead.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // A sequence cut off by the end of the text loses its lead byte here, and its remaining
        // bytes then fail one by one.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size())
        {
            out.push_back(k_Replacement);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte; the loop adds six per continuation byte. E2 82
        // AC gives 2, then 0x82, then 0x20AC, the euro sign.
        uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k)
        {
            unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80)
            {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not text.
        static const uint32_t k_Min[4] = {0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the two-byte minimum of 0x80, so C0 is replaced and the scan
        // resumes at 80, which is replaced in turn.
        if (!ok || cp < k_Min[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        {
            out.push_back(k_Replacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
}

bool FontAtlas::Load(const std::string& regularPath, const std::string& boldPath)
{
    m_Pixels.assign(static_cast<size_t>(k_AtlasWidth) * 256, 0);
    m_Width = k_AtlasWidth;
    m_Height = 256;
    // Both faces pack through this one pen, so bold carries on where regular stopped.
    m_PenX = m_PenY = m_RowHeight = 0;
    bool regular = LoadFace(m_Faces[0], regularPath);
    bool bold = LoadFace(m_Faces[1], boldPath);
    m_Loaded = regular || bold;
    // Waits for both faces, because the bold one may still double the height that regular's v
    // values are divided by.
    for (Face& face : m_Faces)
        for (auto& [cp, g] : face.glyphs)
        {
            g.u0 /= float(m_Width);
            g.u1 /= float(m_Width);
            g.v0 /= float(m_Height);
            g.v1 /= float(m_Height);
        }
    // Counts failed loads too, since the old pixels and glyphs are gone either way.
    ++m_Revision;
    return regular && bold;
}

bool FontAtlas::LoadFace(Face& face, const std::string& path)
{
    face = Face();
    std::ifstream in(path, std::ios::binary);
    if (in)
        face.ttf.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    int offset = face.ttf.empty() ? -1 : stbtt_GetFontOffsetForIndex(face.ttf.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, face.ttf.data(), offset))
    {
        Log::Error("FontAtlas: cannot read font " + path);
        face.ttf.clear();
        return false;
    }
    float scale = stbtt_ScaleForPixelHeight(&info, k_BakeSize);
    int ascent, descent, lineGap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    face.ascent = ascent * scale;
    // The font stores descent as negative below the baseline; turned positive, it can be added up
    // in LineHeight.
    face.descent = -descent * scale;
    face.lineGap = lineGap * scale;

    for (uint32_t cp : BakedCodepoints())
    {
        int glyphIndex = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        // Index 0 means the font lacks the codepoint. Leaving it out of the table lets Find fall
        // back; the space keeps its entry regardless, for its advance.
        if (glyphIndex == 0 && cp != ' ')
            continue;
        int advance, bearing;
        stbtt_GetGlyphHMetrics(&info, glyphIndex, &advance, &bearing);
        Glyph g;
        g.advance = advance * scale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf =
            stbtt_GetGlyphSDF(&info, scale, glyphIndex, k_Padding, k_OnEdge, k_DistanceScale, &w, &h, &xoff, &yoff);
        // A glyph without ink, such as the space, gives no bitmap: it keeps its advance and an
        // empty uv rectangle, by which Layout knows it.
        if (sdf)
        {
            // Starts a new row below the tallest glyph of the current one; the extra pixel keeps
            // neighbours apart.
            if (m_PenX + w + 1 > m_Width)
            {
                m_PenX = 0;
                m_PenY += m_RowHeight + 1;
                m_RowHeight = 0;
            }
            // Only the height grows. Rows are stored one after another at a fixed width, so the
            // resize leaves the glyphs already packed where they are.
            while (m_PenY + h + 1 > m_Height)
            {
                m_Height *= 2;
                m_Pixels.resize(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height), 0);
            }
            for (int y = 0; y < h; ++y)
                std::copy_n(sdf + y * w, w, m_Pixels.begin() + (m_PenY + y) * m_Width + m_PenX);
            stbtt_FreeSDF(sdf, nullptr);
            g.u0 = float(m_PenX);
            g.v0 = float(m_PenY);
            g.u1 = float(m_PenX + w);
            g.v1 = float(m_PenY + h);
            g.left = float(xoff);
            g.right = float(xoff + w);
            // The bitmap's offsets run downwards and the quad's upwards, hence the sign: yoff -30
            // with h 40 gives top 30 and bottom -10.
            g.top = float(-yoff);
            g.bottom = float(-yoff - h);
            m_PenX += w + 1;
            m_RowHeight = std::max(m_RowHeight, h);
        }
        face.glyphs[cp] = g;
    }
    // One row per left character, 95 entries each: 'A' before 'V' is (65 - 32) * 95 + (86 - 32) =
    // 3189, the index Kerning works out again.
    face.asciiKerning.assign(95 * 95, 0.0f);
    for (int a = 32; a < 127; ++a)
        for (int b = 32; b < 127; ++b)
            face.asciiKerning[static_cast<size_t>((a - 32) * 95 + (b - 32))] =
                stbtt_GetCodepointKernAdvance(&info, a, b) * scale;
    face.loaded = true;
    return true; // uvs stay in texels until Load knows the final atlas height
}

void FontAtlas::Save(ByteWriter& out) const
{
    out.Put(static_cast<int32_t>(m_Width));
    out.Put(static_cast<int32_t>(m_Height));
    out.PutArray(m_Pixels);
    for (const Face& face : m_Faces)
    {
        out.Put(static_cast<uint8_t>(face.loaded));
        out.Put(face.ascent);
        out.Put(face.descent);
        out.Put(face.lineGap);
        out.PutArray(face.asciiKerning);
        std::vector<GlyphEntry> glyphs;
        for (const auto& [cp, g] : face.glyphs)
            glyphs.push_back({cp, g});
        // The hash map has no fixed order; sorting makes equal atlases save their glyphs in the
        // same order.
        std::sort(glyphs.begin(), glyphs.end(), [](const auto& a, const auto& b) { return a.codepoint < b.codepoint; });
        out.PutArray(glyphs);
    }
}

bool FontAtlas::Restore(ByteReader& in)
{
    int32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
    if (!in.Get(width) || !in.Get(height) || !in.GetArray(pixels) || width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return false;
    // Everything is read into locals and moved over at the end, so damaged bytes leave the current
    // atlas as it was.
    Face faces[2];
    for (Face& face : faces)
    {
        uint8_t loaded = 0;
        std::vector<GlyphEntry> glyphs;
        if (!in.Get(loaded) || !in.Get(face.ascent) || !in.Get(face.descent) || !in.Get(face.lineGap) ||
            !in.GetArray(face.asciiKerning) || !in.GetArray(glyphs))
            return false;
        // Kerning indexes the table after checking only that it isn't empty, so any size but none
        // or the full square must be refused here.
        if (!face.asciiKerning.empty() && face.asciiKerning.size() != 95 * 95)
            return false;
        face.loaded = loaded != 0;
        for (const GlyphEntry& e : glyphs)
            face.glyphs[e.codepoint] = e.glyph;
    }
    m_Faces[0] = std::move(faces[0]);
    m_Faces[1] = std::move(faces[1]);
    m_Pixels = std::move(pixels);
    m_Width = width;
    m_Height = height;
    m_Loaded = m_Faces[0].loaded || m_Faces[1].loaded;
    ++m_Revision;
    return true;
}

const Glyph* FontAtlas::Find(uint32_t cp, FontStyle style) const
{
    const Face& face = m_Faces[style == FontStyle::BOLD ? 1 : 0];
    // The pointer returned leads into the face's table and lasts until the next Load or Restore.
    for (uint32_t c : {cp, k_Replacement, uint32_t('?')})
    {
        auto it = face.glyphs.find(c);
        if (it != face.glyphs.end())
            return &it->second;
    }
    return nullptr;
}

float FontAtlas::Kerning(const Face& face, uint32_t a, uint32_t b) const
{
    if (a < 32 || a > 126 || b < 32 || b > 126 || face.asciiKerning.empty())
        return 0.0f;
    return face.asciiKerning[(a - 32) * 95 + (b - 32)];
}

float FontAtlas::LineHeight(float size, FontStyle style) const
{
    const Face& f = m_Faces[style == FontStyle::BOLD ? 1 : 0];
    // The bake scale makes ascent plus descent 40 pixels, so size 20 gives 20 plus half the line
    // gap.
    return (f.ascent + f.descent + f.lineGap) * size / k_BakeSize;
}

float FontAtlas::Ascent(float size, FontStyle style) const
{
    return m_Faces[style == FontStyle::BOLD ? 1 : 0].ascent * size / k_BakeSize;
}

TextLayout FontAtlas::Layout(std::string_view utf8, float size, FontStyle style, float maxWidth) const
{
    TextLayout layout;
    Layout(utf8, size, style, maxWidth, layout);
    return layout;
}

void FontAtlas::Layout(std::string_view utf8, float size, FontStyle style, float maxWidth, TextLayout& layout) const
{
    layout.glyphs.clear();
    layout.lines.clear();
    layout.width = 0;
    layout.height = 0;
    const Face& face = m_Faces[style == FontStyle::BOLD ? 1 : 0];
    float scale = size / k_BakeSize;
    layout.lineHeight = LineHeight(size, style);
    if (!face.loaded)
        return;
    std::u32string& text = m_Text;
    DecodeUtf8(utf8, text);
    float ascent = face.ascent * scale;

    // Pen advances per codepoint, kerning included, so breaking only needs sums.
    std::vector<float>& advance = m_Advance;
    advance.assign(text.size(), 0.0f);
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\n')
            continue;
        const Glyph* g = Find(text[i], style);
        advance[i] = (g ? g->advance : 0.0f) * scale;
        if (i + 1 < text.size())
            advance[i] += Kerning(face, text[i], text[i + 1]) * scale;
    }

    auto emitLine = [&](size_t begin, size_t end) {
        // Trailing spaces neither count nor show.
        while (end > begin && IsSpace(text[end - 1]))
            --end;
        TextLine line;
        line.firstGlyph = layout.glyphs.size();
        // Lines already emitted push this one down: the first baseline sits at -ascent, the next a
        // lineHeight lower.
        float y = -(ascent + layout.lineHeight * float(layout.lines.size()));
        float x = 0.0f;
        for (size_t i = begin; i < end; ++i)
        {
            const Glyph* g = Find(text[i], style);
            PositionedGlyph pg;
            pg.codepoint = text[i];
            // Codepoint and pen position are kept even without ink, so glyph indices still follow
            // the line's text.
            pg.glyph = (g && g->u1 > g->u0) ? g : nullptr;
            pg.x = x;
            pg.y = y;
            pg.scale = scale;
            layout.glyphs.push_back(pg);
            x += advance[i];
        }
        line.glyphCount = layout.glyphs.size() - line.firstGlyph;
        line.width = x;
        layout.width = std::max(layout.width, x);
        layout.lines.push_back(line);
    };

    size_t lineStart = 0;
    // The equal case matters: text ending in '\n' gets one more pass and so an empty last line,
    // and empty text still gets one line.
    while (lineStart <= text.size())
    {
        float width = 0.0f;
        size_t i = lineStart;
        size_t lastBreak = std::u32string::npos; // index of the space we may break at
        while (i < text.size() && text[i] != '\n')
        {
            if (IsSpace(text[i]))
                lastBreak = i;
            // Spaces may hang past the edge, as emitLine trims them. The test on lineStart keeps
            // at least one codepoint per line, so a maxWidth narrower than a glyph can't stall the
            // loop.
            if (maxWidth > 0 && width + advance[i] > maxWidth && !IsSpace(text[i]) && i > lineStart)
                break;
            width += advance[i];
            ++i;
        }
        if (i >= text.size() || text[i] == '\n')
        {
            emitLine(lineStart, i);
            lineStart = i + 1;
            if (i >= text.size())
                break;
            continue;
        }
        // Overflow at i: break after the last space, or split the word when there is none.
        if (lastBreak != std::u32string::npos && lastBreak > lineStart)
        {
            emitLine(lineStart, lastBreak);
            lineStart = lastBreak + 1;
        }
        else
        {
            emitLine(lineStart, i);
            lineStart = i;
        }
        // Spaces around a wrap are dropped, so the new line starts with a visible character; those
        // after a '\n' stay as indentation.
        while (lineStart < text.size() && IsSpace(text[lineStart]))
            ++lineStart;
    }
    layout.height = layout.lineHeight * float(layout.lines.size());
}

float FontAtlas::MeasureWidth(std::string_view utf8, float size, FontStyle style) const
{
    // Width 0 turns wrapping off, so the result is the widest line between '\n's.
    Layout(utf8, size, style, 0.0f, m_Measured);
    return m_Measured.width;
}

} // namespace platform
