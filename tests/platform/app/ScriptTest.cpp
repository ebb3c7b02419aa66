/*
 * Feeds short scripts to Script::Parse and steps the resulting actions with Script::RunDue. Parse
 * fills a list in frame order and logs its malformed lines; RunDue takes that list, the current
 * frame, a clock in seconds and a ScriptProgress that keeps the place between calls. Actions reach
 * the tests through the static hooks Script::tap and Script::ready, set before RunDue is called.
 * Failures are read back from the captured log.
 */
#include "platform/app/Script.h"
#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace platform;

namespace
{
// Starts each test from reset static state, with the log's echo off while errors are provoked on
// purpose.
class ScriptFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StaticReset::RunAll();
        Log::SetEcho(false);
    }
    void TearDown() override { Log::SetEcho(true); }

    // Copies the texts out in captured order, so a list taken here stays usable after the log is
    // cleared.
    static std::vector<std::string> Errors()
    {
        std::vector<std::string> out;
        for (const LogLine& line : Log::Captured())
            if (line.level == LogLevel::ERROR)
                out.push_back(line.text);
        return out;
    }
};
} // namespace

TEST_F(ScriptFixture, GoodLinesBecomeActionsInFrameOrder)
{
    std::vector<ScriptAction> actions;
    ASSERT_TRUE(Script::Parse("# title\n\n9 swipe up\r\n3 tap StartButton\n3 key escape\n4 type  two  words \n",
                              actions))
        << (Errors().empty() ? "" : Errors()[0]);
    ASSERT_EQ(actions.size(), 4u);
    EXPECT_EQ(actions[0].verb, "tap") << "same-frame actions keep their order";
    EXPECT_EQ(actions[1].verb, "key");
    EXPECT_EQ(actions[1].argument, "escape") << "key names are case-insensitive";
    EXPECT_EQ(actions[2].argument, " two  words") << "typed text keeps its inner spaces";
    EXPECT_EQ(actions[3].frame, 9);
    EXPECT_EQ(actions[3].line, 3);
}

TEST_F(ScriptFixture, EachMalformedLineIsNamedWithItsReason)
{
    struct Case
    {
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {"x tap A", "frame number"},
        {"-1 tap A", "frame number"},
        {"99999999999 tap A", "frame number"},
        {"5", "unknown action \"\" (known actions: tap, swipe, key, type"},
        {"5 jump", "unknown action \"jump\""},
        {"5 tap", "'tap' needs an argument"},
        {"5 type", "'type' needs an argument"},
        {"5 swipe sideways", "left, right, up or down"},
        {"5 key Jump", "unknown key \"Jump\" (known keys: Left, Right, Up, Down"},
    };
    for (const Case& c : cases)
    {
        Log::ClearCaptured();
        std::vector<ScriptAction> actions;
        std::string text = std::string("1 tap Fine\n") + c.line + "\n";
        EXPECT_FALSE(Script::Parse(text, actions)) << c.line;
        ASSERT_EQ(Errors().size(), 1u) << c.line;
        EXPECT_EQ(Errors()[0].rfind("Script line 2: ", 0), 0u) << Errors()[0];
        EXPECT_NE(Errors()[0].find(c.reason), std::string::npos) << Errors()[0];
        EXPECT_EQ(actions.size(), 1u) << "the good line is kept";
    }
}

TEST_F(ScriptFixture, ControlBytesInALineAreShownEscapedNotCutShort)
{
    std::vector<ScriptAction> actions;
    // The length 10 is given because the text holds a zero byte; without it std::string would stop
    // after "5 jump".
    EXPECT_FALSE(Script::Parse(std::string("5 jump\0er\n", 10), actions));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("\"5 jump\\u0000er\""), std::string::npos) << Errors()[0];
}

TEST_F(ScriptFixture, OnlyTheFirstErrorLinesAreShownThenACount)
{
    std::string text;
    for (int i = 0; i < Script::k_MaxErrorLines + 7; ++i)
        text += "x\n";
    std::vector<ScriptAction> actions;
    EXPECT_FALSE(Script::Parse(text, actions));
    std::vector<std::string> errors = Errors();
    // Every line is malformed: as many as the limit get an error of their own and the other 7
    // share one closing line, hence the plus one.
    ASSERT_EQ(errors.size(), static_cast<size_t>(Script::k_MaxErrorLines) + 1);
    EXPECT_EQ(errors.back(), "Script: 7 more malformed line(s) not shown");
}

TEST_F(ScriptFixture, RunningStopsAtTheFirstActionThatFails)
{
    std::vector<std::string> done;
    Script::tap = [&](const std::string& name) {
        done.push_back(name);
        return name != "Missing";
    };
    std::vector<ScriptAction> actions;
    ASSERT_TRUE(Script::Parse("1 tap A\n2 tap Missing\n2 tap B\n3 swipe left\n", actions));
    ScriptProgress progress;
    EXPECT_TRUE(Script::RunDue(actions, progress, 1, 0.0));
    EXPECT_FALSE(Script::RunDue(actions, progress, 2, 0.0));
    EXPECT_EQ(done, (std::vector<std::string>{"A", "Missing"})) << "nothing after the failure runs";
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("Script line 2: can't tap \"Missing\""), std::string::npos) << Errors()[0];

    Log::ClearCaptured();
    // Index 3 is the swipe; moving there by hand passes the failed tap and "tap B".
    progress.next = 3;
    EXPECT_FALSE(Script::RunDue(actions, progress, 3, 0.0)) << "no swipe hook is installed";
    EXPECT_NE(Errors()[0].find("nothing handles 'swipe'"), std::string::npos) << Errors()[0];
}

TEST_F(ScriptFixture, AWaitHoldsTheScriptAndItsClockGoesOnFromTheWaitsFrame)
{
    int readyFrom = 50;
    int frame = 0;
    std::vector<std::pair<std::string, int>> done;
    Script::ready = [&](const std::string&) { return frame >= readyFrom; };
    Script::tap = [&](const std::string& name) {
        done.emplace_back(name, frame);
        return true;
    };
    std::vector<ScriptAction> actions;
    // The wait falls due at frame 10 and is met at 50, so what follows runs 40 frames late: B at
    // 50, and the tap set for 20 at 60.
    ASSERT_TRUE(Script::Parse("5 tap A\n10 wait ShopButton\n10 tap B\n20 tap ShopButton\n", actions));
    ScriptProgress progress;
    for (frame = 1; frame <= 80; ++frame)
        ASSERT_TRUE(Script::RunDue(actions, progress, frame, frame / 30.0));
    EXPECT_EQ(done, (std::vector<std::pair<std::string, int>>{{"A", 5}, {"B", 50}, {"ShopButton", 60}}));

    // Never met: the script fails once 120 s of the frame clock have gone by.
    readyFrom = 1 << 30;
    actions.clear();
    ASSERT_TRUE(Script::Parse("1 wait Missing\n", actions));
    progress = {};
    bool ok = true;
    // The clock starts 3 s ahead, so a limit measured from zero would trip early. The wait begins
    // at frame 1 and 120 s are 3600 frames, so RunDue fails at 3601; the loop then counts once
    // more before it stops, hence frame - 1.
    for (frame = 1; ok && frame < 10000; ++frame)
        ok = Script::RunDue(actions, progress, frame, 3.0 + frame / 30.0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(frame - 1, 3601) << "120 s after the wait began, at 30 frames a second";
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("Script line 1: waited 120 s for \"Missing\""), std::string::npos) << Errors()[0];
}
