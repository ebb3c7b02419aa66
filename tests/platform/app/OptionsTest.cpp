/*
 * Checks Options::Parse on argument lists it must refuse and on one it must accept. A refusal is a
 * false result with its reason in the caller's error string, where control characters of the bad
 * value appear as visible escapes.
 */
#include "platform/app/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::Options;

TEST(Options, RefusalsNameTheBadValueEscapedAndAValueIsNeverAnOption)
{
    struct Case
    {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--frames", "1\x1b[2J"}, "--frames takes a whole number of frames, not \"1\\u001b[2J\""},
        {{"--size", "7\x01x9"}, "not \"7\\u0001x9\""},
        {{"--bo\ngus"}, "unknown option \"--bo\\ngus\""},
        {{"--data-dir", "--headless"}, "option --data-dir needs a value"},
        {{"--script", ""}, "option --script needs a value"},
    };
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_FALSE(Options::Parse(c.args, error)) << c.error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::string error;
    // Two dashes where a value belongs count as a missing value, as with --headless in the cases
    // above; a single dash is taken as it stands.
    auto parsed = Options::Parse({"--data-dir", "-folder", "--headless"}, error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->dataDir, "-folder") << "one dash is a name";
    EXPECT_TRUE(parsed->headless);
}
