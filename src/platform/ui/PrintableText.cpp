#include "platform/ui/PrintableText.h"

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

char32_t PrintableText::Decode(std::string_view utf8, size_t& offset)
{
    auto byte = [&](size_t i) { return static_cast<unsigned char>(utf8[i]); };
    unsigned char lead = byte(offset);
    int extra = 0;
    char32_t c = 0;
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
    size_t offset = 0;
    while (offset < utf8.size() && (limit <= 0 || count < limit))
    {
        char32_t c = Decode(utf8, offset);
        if (c == k_Invalid || !IsPrintable(c))
            continue;
        AppendUtf8(text, c);
        ++count;
        ++appended;
    }
    return appended;
}

bool PrintableText::IsValid(std::string_view utf8, int limit)
{
    int count = 0;
    size_t offset = 0;
    while (offset < utf8.size())
    {
        char32_t c = Decode(utf8, offset);
        if (c == k_Invalid || !IsPrintable(c))
            return false;
        ++count;
    }
    return limit <= 0 || count <= limit;
}

int PrintableText::CharacterCount(std::string_view utf8)
{
    int count = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

bool PrintableText::RemoveLastCharacter(std::string& text)
{
    if (text.empty())
        return false;
    size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.erase(end);
    return true;
}

} // namespace platform
