#pragma once
#include <string>
#include <string_view>

namespace game
{

// Strict UTF-8 checks for the strings of the save file: no overlong forms, no surrogates, nothing past
// U+10FFFF.
class Utf8
{
public:
    static bool IsValid(std::string_view text);
    // The text with every invalid sequence replaced by U+FFFD, so what is written can always be read back.
    static std::string Repaired(std::string_view text);

private:
    // Length of the valid sequence starting at text[at], or 0 when it is invalid.
    static size_t SequenceLength(std::string_view text, size_t at);
};

} // namespace game
