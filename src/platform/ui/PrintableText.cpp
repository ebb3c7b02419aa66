/*
 * Filters UTF-8 down to characters that can be seen, and edits text by whole characters. Input is
 * decoded one code point at a time, kept or dropped, and what is kept is encoded again at the end
 * of the text. Joiners and tags are invisible, so IsPrintable refuses them; AppendPrintable lets
 * them through only inside an emoji sequence. Validity rests on the same filter: a string is valid
 * when filtering leaves it unchanged.
 */
#include "platform/ui/PrintableText.h"

#include <iterator>

namespace platform
{

namespace
{
struct Range
{
    char32_t first;
    char32_t last;
};

// Format characters (general category Cf) plus line and paragraph separators: they draw nothing, yet
// reorder or hide what follows, so a name could impersonate another.
constexpr Range k_Invisible[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

// Emoji that a zero-width joiner may join into one picture (a family, a profession, a flag).
constexpr Range k_Pictographic[] = {
    {0x00A9, 0x00A9}, {0x00AE, 0x00AE}, {0x203C, 0x203C}, {0x2049, 0x2049}, {0x2122, 0x2122},
    {0x2139, 0x2139}, {0x2194, 0x21AA}, {0x231A, 0x23FF}, {0x24C2, 0x24C2}, {0x25AA, 0x25FE},
    {0x2600, 0x27BF}, {0x2934, 0x2935}, {0x2B05, 0x2B55}, {0x3030, 0x3030}, {0x303D, 0x303D},
    {0x3297, 0x3299}, {0x1F000, 0x1FAFF},
};
constexpr char32_t k_Joiner = 0x200D;
// Not in k_Invisible, so it is kept like any other character; it may stand between an emoji and
// the joiner after it.
constexpr char32_t k_EmojiStyle = 0xFE0F;
constexpr char32_t k_BlackFlag = 0x1F3F4; // the base of the flags spelt with tags (England, Scotland, Wales)
constexpr char32_t k_CancelTag = 0xE007F;

bool InRanges(char32_t c, const Range* begin, const Range* end)
{
    for (const Range* range = begin; range != end; ++range)
        if (c >= range->first && c <= range->last)
            return true;
    return false;
}

bool IsPictographic(char32_t c) { return InRanges(c, std::begin(k_Pictographic), std::end(k_Pictographic)); }

bool IsTag(char32_t c) { return c >= 0xE0020 && c <= k_CancelTag; }

// Where the last character of text begins.
size_t LastStart(const std::string& text)
{
    // The text must not be empty, or the subtraction would wrap around. Continuation bytes have
    // the form 10xxxxxx, so the scan steps back over them to the lead byte.
    size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    return start;
}

char32_t LastCodePoint(const std::string& text)
{
    // k_Invalid is in none of the ranges callers test for, so they need no separate case for an
    // empty text.
    if (text.empty())
        return PrintableText::k_Invalid;
    size_t at = LastStart(text);
    return PrintableText::Decode(text, at);
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        // U+20AC, for instance, splits into 2, 2 and 0x2C and comes out as E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
} // namespace

// The offset must be inside utf8. It moves on by at least one byte on every path, so loops over it
// end.
char32_t PrintableText::Decode(std::string_view utf8, size_t& offset)
{
    auto byte = [&](size_t i) { return static_cast<unsigned char>(utf8[i]); };
    unsigned char lead = byte(offset);
    int extra = 0;
    char32_t c = 0;
    // The smallest value that needs this many bytes. C0 80 would decode to 0, which is below 0x80,
    // and is refused.
    char32_t minimum = 0;
    if (lead < 0x80)
    {
        ++offset;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0)
        extra = 1, c = lead & 0x1F, minimum = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        extra = 2, c = lead & 0x0F, minimum = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        extra = 3, c = lead & 0x07, minimum = 0x10000;
    else
    {
        ++offset;
        return k_Invalid;
    }
    // The sum is the index of the last byte the sequence needs.
    if (offset + extra >= utf8.size()) // cut short
    {
        ++offset;
        return k_Invalid;
    }
    for (int i = 1; i <= extra; ++i)
    {
        unsigned char next = byte(offset + i);
        if ((next & 0xC0) != 0x80)
        {
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded
            // afresh: in C3 41 the letter A survives.
            ++offset;
            return k_Invalid;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if (c < minimum || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
    {
        ++offset;
        return k_Invalid;
    }
    offset += extra + 1;
    return c;
}

bool PrintableText::IsPrintable(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return false;
    // The mask ignores the bits above the low sixteen, so it catches the last two code points of
    // every plane, such as U+1FFFE and U+1FFFF.
    if ((c & 0xFFFE) == 0xFFFE || (c >= 0xFDD0 && c <= 0xFDEF)) // noncharacters
        return false;
    for (const Range& range : k_Invisible)
        if (c >= range.first && c <= range.last)
            return false;
    return true;
}

int PrintableText::AppendPrintable(std::string& text, std::string_view utf8, int limit)
{
    int count = CharacterCount(text);
    int appended = 0;
    // Starts from what the text already holds, so the limit covers the whole text and not just the
    // addition.
    auto room = [&](int characters) { return limit <= 0 || count + characters <= limit; };
    auto append = [&](char32_t c) {
        AppendUtf8(text, c);
        ++count;
        ++appended;
    };
    size_t offset = 0;
    while (offset < utf8.size() && room(1))
    {
        char32_t c = Decode(utf8, offset);
        if (c == k_Joiner)
        {
            // Only inside an emoji sequence, and never left dangling at the end.
            char32_t before = LastCodePoint(text);
            // Looks ahead on a copy of the offset: the character after the joiner is still handled
            // by the next pass.
            size_t peek = offset;
            char32_t after = offset < utf8.size() ? Decode(utf8, peek) : k_Invalid;
            // The joiner counts as a character and needs room for the emoji after it. With 4 of 5
            // characters used it is dropped, and that emoji goes in alone as the fifth.
            if ((IsPictographic(before) || before == k_EmojiStyle) && IsPictographic(after) && room(2))
                append(c);
            continue;
        }
        if (IsTag(c))
        {
            // A whole tag flag after its black flag, ending in the cancel tag, or none of it.
            size_t runEnd = offset;
            // The run counts c itself, which has already been decoded.
            int run = 1;
            bool closed = c == k_CancelTag;
            while (!closed && runEnd < utf8.size())
            {
                size_t next = runEnd;
                char32_t tag = Decode(utf8, next);
                if (!IsTag(tag))
                    break;
                runEnd = next;
                ++run;
                closed = tag == k_CancelTag;
            }
            // A cancel tag on its own is no flag. The room is checked for the complete run, since
            // a flag cut off by the limit would leave tags without their end.
            bool whole = closed && c != k_CancelTag && LastCodePoint(text) == k_BlackFlag && room(run);
            if (whole)
            {
                append(c);
                while (offset < runEnd)
                    append(Decode(utf8, offset));
            }
            // Kept or not, the run is consumed whole, so none of its tags is judged again on its
            // own.
            offset = runEnd;
            continue;
        }
        if (c == k_Invalid || !IsPrintable(c))
            continue;
        append(c);
    }
    return appended;
}

bool PrintableText::IsValid(std::string_view utf8, int limit)
{
    std::string kept;
    // Filtered without a limit, so the length is judged on the full count. The comparison is exact
    // because Decode accepts only the shortest form, which is what AppendUtf8 writes.
    AppendPrintable(kept, utf8, 0);
    return kept == utf8 && (limit <= 0 || CharacterCount(kept) <= limit);
}

int PrintableText::CharacterCount(std::string_view utf8)
{
    int count = 0;
    // Each byte that does not continue a sequence starts a character, so C3 A9 counts as one. The
    // parts of a joined emoji, joiners included, count separately.
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

bool PrintableText::RemoveLastCharacter(std::string& text)
{
    if (text.empty())
        return false;
    // A tag flag goes whole, and a joiner left at the end goes with the emoji it joined.
    bool tags = IsTag(LastCodePoint(text));
    text.erase(LastStart(text));
    // For a flag of black flag, five tags and cancel tag, the first erase took the cancel tag,
    // this loop takes the five tags and the step after it the flag.
    while (tags && !text.empty() && IsTag(LastCodePoint(text)))
        text.erase(LastStart(text));
    if (tags && LastCodePoint(text) == k_BlackFlag)
        text.erase(LastStart(text));
    // From emoji, joiner, emoji one call leaves just the first emoji, so a joined picture shrinks
    // by one part at a time.
    while (!text.empty() && LastCodePoint(text) == k_Joiner)
        text.erase(LastStart(text));
    return true;
}

} // namespace platform
