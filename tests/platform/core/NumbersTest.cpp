#include "platform/core/Numbers.h"

#include "platform/core/Bits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

using platform::BitCast;
using platform::FloatFromChars;

namespace
{

// What scripts and the command line may hold, and what from_chars is picky about: signs, spaces, hex
// prefixes, exponents without digits, the limits of each type, inf and nan.
const std::vector<std::string> k_Texts = {
    "0", "-0", "1", "0.5", "-1", ".5", "5.", "1e3", "1E-3", "2.5e+2", "1e", "1e+", "1ex", "+1", " 1", "",
    "-", ".", "abc", "0x1p3", "0X10", "00012.50", "3.14159265358979323846", "1,5", "0.1x", "-.25e1",
    "1e-40", "1e-46", "1e-400", "1e39", "1e309", "3.4028235e38", "4.9e-324", "inf", "-INF", "Infinity",
    "infinit", "nan", "-nan", "NaN(123)", "nan(", "nan(1", "0.000000000000000000000000000000000000000000000001",
    "12345678901234567890123456789", "1e2147483648", "0e999999"};

// The table, then random texts over the characters a number can be made of.
std::vector<std::string> Texts()
{
    std::vector<std::string> texts = k_Texts;
    const std::string alphabet = "0123456789.eE+-infatyINFATY(_)x ";
    std::mt19937 random(12345);
    for (int i = 0; i < 20000; ++i)
    {
        std::string text(random() % 14, ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        texts.push_back(text);
    }
    return texts;
}

template <typename T>
void ExpectSameAsStandard()
{
    for (const std::string& text : Texts())
    {
        SCOPED_TRACE("\"" + text + "\"");
        const char* first = text.data();
        const char* last = first + text.size();
        T expected = T(-7.25);
        T actual = T(-7.25);
        const auto want = std::from_chars(first, last, expected);
        const auto got = FloatFromChars(first, last, actual);
        EXPECT_EQ(got.ec, want.ec);
        EXPECT_EQ(got.ptr - first, want.ptr - first);
        if constexpr (sizeof(T) == 4)
            EXPECT_EQ(BitCast<uint32_t>(actual), BitCast<uint32_t>(expected));
        else
            EXPECT_EQ(BitCast<uint64_t>(actual), BitCast<uint64_t>(expected));
    }
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
// The web build reads numbers without the standard floating from_chars; native builds check that what
// it reads, where it stops and what it refuses are the standard's, bit for bit.
TEST(FloatFromChars, ReadsWhatTheStandardReadsForFloat) { ExpectSameAsStandard<float>(); }
TEST(FloatFromChars, ReadsWhatTheStandardReadsForDouble) { ExpectSameAsStandard<double>(); }
#endif

TEST(FloatFromChars, ReadsScriptNumbersOnEveryToolchain)
{
    float value = 0.0f;
    const std::string text = "-0.75 rest";
    const auto result = platform::FromChars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(result.ec, std::errc());
    EXPECT_EQ(result.ptr, text.data() + 5);
    EXPECT_EQ(value, -0.75f);
}

} // namespace
