/*
 * Walks text one sequence at a time, with SequenceLength as the single judge of what is valid.
 * IsValid stops at the first bad sequence, while Repaired replaces it and carries on.
 */
#include "progress/Utf8.h"

namespace game
{

// Needs at < text.size(), as the lead byte is read unchecked. The lead gives the length and, for
// E0, ED, F0 and F4, a narrower range for the second byte.
size_t Utf8::SequenceLength(std::string_view text, size_t at)
{
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong below
        else if (lead == 0xED)
            high = 0x9F; // surrogates above
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F; // past U+10FFFF above
    }
    else
        return 0;
    // Must precede the reads below, which would otherwise run past the end of a cut-off sequence.
    if (text.size() - at < length)
        return 0;
    if (byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
    {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

bool Utf8::IsValid(std::string_view text)
{
    for (size_t at = 0; at < text.size();)
    {
        size_t length = SequenceLength(text, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

std::string Utf8::Repaired(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t at = 0; at < text.size();)
    {
        size_t length = SequenceLength(text, at);
        if (length == 0)
        {
            result += "\xEF\xBF\xBD";
            // Skips one byte, not the whole broken sequence, so a valid character right after it
            // survives. A cut-off E2 82 therefore yields two replacement characters.
            ++at;
            continue;
        }
        result.append(text.substr(at, length));
        at += length;
    }
    return result;
}

} // namespace game
