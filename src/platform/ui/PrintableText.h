#pragma once
#include <string>
#include <string_view>

namespace platform
{

// The rule for text a player types (names): valid UTF-8 without control or invisible format characters.
class PrintableText
{
public:
    static bool IsPrintable(char32_t codePoint);
    // Appends the printable characters of utf8 to text while it holds fewer than limit characters
    // (0 means no limit); malformed bytes are dropped. Returns how many characters were appended.
    static int AppendPrintable(std::string& text, std::string_view utf8, int limit);
    // The whole string is valid UTF-8, printable, and at most limit characters (0: any length).
    static bool IsValid(std::string_view utf8, int limit);
    static int CharacterCount(std::string_view utf8);
    // Removes the last character; false when the text was empty.
    static bool RemoveLastCharacter(std::string& text);
    // Decodes one code point at offset, advancing it; returns U+FFFFFFFF and skips one byte when malformed.
    static char32_t Decode(std::string_view utf8, size_t& offset);

    static constexpr char32_t k_Invalid = 0xFFFFFFFF;
};

} // namespace platform
