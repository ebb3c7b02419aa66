#include "platform/core/Numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace platform
{

namespace
{
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StartsWithNoCase(const char* at, const char* last, const char* word)
{
    for (; *word; ++word, ++at)
        if (at == last || (*at | 0x20) != *word)
            return false;
    return true;
}

// The end of the longest number from_chars would read at `first` (general format: an optional minus,
// no plus, no spaces, no hex prefix), or nullptr when there is none. `nonzero` tells whether a
// decimal's digits hold anything but zeros, which is what tells an underflow from a written zero.
const char* NumberEnd(const char* first, const char* last, bool& nonzero, bool& special)
{
    const char* at = first;
    if (at != last && *at == '-')
        ++at;
    nonzero = false;
    special = false;
    if (StartsWithNoCase(at, last, "inf"))
    {
        special = true;
        return at + (StartsWithNoCase(at, last, "infinity") ? 8 : 3);
    }
    if (StartsWithNoCase(at, last, "nan"))
    {
        special = true;
        at += 3;
        // An n-char sequence in parentheses belongs to the nan only when it is closed.
        if (at != last && *at == '(')
        {
            const char* inside = at + 1;
            while (inside != last && (IsDigit(*inside) || *inside == '_' || ((*inside | 0x20) >= 'a' && (*inside | 0x20) <= 'z')))
                ++inside;
            if (inside != last && *inside == ')')
                at = inside + 1;
        }
        return at;
    }
    int digits = 0;
    for (; at != last && IsDigit(*at); ++at, ++digits)
        nonzero |= *at != '0';
    if (at != last && *at == '.')
        for (++at; at != last && IsDigit(*at); ++at, ++digits)
            nonzero |= *at != '0';
    if (digits == 0)
        return nullptr;
    if (at != last && (*at == 'e' || *at == 'E'))
    {
        const char* exponent = at + 1;
        if (exponent != last && (*exponent == '+' || *exponent == '-'))
            ++exponent;
        if (exponent != last && IsDigit(*exponent))
        {
            while (exponent != last && IsDigit(*exponent))
                ++exponent;
            at = exponent;
        }
    }
    return at;
}

template <typename T>
std::from_chars_result Read(const char* first, const char* last, T& value)
{
    bool nonzero = false;
    bool special = false;
    const char* end = NumberEnd(first, last, nonzero, special);
    if (!end)
        return {first, std::errc::invalid_argument};
    // strtod needs the number alone and terminated; what it reads is then exactly the pattern above.
    const std::string text(first, end);
    errno = 0;
    T parsed;
    if constexpr (std::is_same_v<T, float>)
        parsed = std::strtof(text.c_str(), nullptr);
    else
        parsed = std::strtod(text.c_str(), nullptr);
    if (!special && (std::isinf(parsed) || (parsed == 0 && nonzero)))
        return {end, std::errc::result_out_of_range};
    // from_chars keeps no payload of a nan, only its sign.
    if (std::isnan(parsed))
        parsed = std::copysign(std::numeric_limits<T>::quiet_NaN(), parsed);
    value = parsed;
    return {end, std::errc()};
}
} // namespace

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) { return Read(first, last, value); }

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) { return Read(first, last, value); }

} // namespace platform
