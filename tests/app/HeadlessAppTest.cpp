/*
 * Starts the game with chosen command lines and judges it from outside, by its exit status,
 * printed text and dump file. The tests pin down the meaning of the statuses: 0 for a finished
 * run, 1 for a failed start or an output that can't be written, 2 for bad options, 3 for a script
 * that is refused or fails on the way. A figure missing from the output reads as -1, so checking
 * for 0 or more also proves it was printed. The peak memory test starts the program by itself,
 * because there the size of the parent matters.
 */
#include "platform/app/AllocationCounter.h"
#include "support/RunGame.h"
#include "support/ReadText.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
// Just enough of a JSON reader to tell a well-formed document from a broken one.
bool SkipValue(const std::string& s, size_t& i);
// The Skip functions share one cursor: i moves past what was read, and after a false result its
// place means nothing.
void SkipSpace(const std::string& s, size_t& i)
{
    // The cast is needed because isspace is undefined for negative values, which a plain char can
    // hold in UTF-8 text.
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
}
bool SkipString(const std::string& s, size_t& i)
{
    // The cursor may stand at the very end here. Indexing a const string at its size gives a null
    // character, so the test simply fails; the checks in SkipValue lean on the same rule.
    if (s[i] != '"')
        return false;
    for (++i; i < s.size(); ++i)
    {
        // The character after a backslash is passed over unseen, so an escaped quote does not end
        // the string. A backslash at the very end carries i past the size, which ends the loop
        // with false. Raw control characters are refused, as JSON wants them escaped.
        if (s[i] == '\\')
            ++i;
        else if (s[i] == '"')
            return ++i, true;
        else if (static_cast<unsigned char>(s[i]) < 0x20)
            return false;
    }
    return false;
}
// Reads one value of whatever kind, calling itself for the contents of objects and arrays. In
// {"a":[1,2]} the outer call takes the key and colon, an inner call takes the array, and the outer
// one then finds its closing brace.
bool SkipValue(const std::string& s, size_t& i)
{
    SkipSpace(s, i);
    if (i >= s.size())
        return false;
    char c = s[i];
    if (c == '"')
        return SkipString(s, i);
    if (c == '{' || c == '[')
    {
        char close = c == '{' ? '}' : ']';
        ++i;
        SkipSpace(s, i);
        // An empty container is settled here, because the loop below insists on an element. That
        // also refuses a trailing comma: in [1,] the loop comes round, finds the bracket where a
        // value should be and fails.
        if (s[i] == close)
            return ++i, true;
        for (;;)
        {
            if (c == '{')
            {
                SkipSpace(s, i);
                if (!SkipString(s, i))
                    return false;
                SkipSpace(s, i);
                // The cursor moves on even when the colon is missing, which does no harm since the
                // result is then false.
                if (s[i++] != ':')
                    return false;
            }
            if (!SkipValue(s, i))
                return false;
            SkipSpace(s, i);
            if (s[i] == ',')
                ++i;
            else if (s[i] == close)
                return ++i, true;
            else
                return false;
        }
    }
    // Numbers, true, false and null are taken as one run of characters without checking their
    // form, so 1.2.3 would pass. At least one character is required.
    size_t start = i;
    while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '-' || s[i] == '.' || s[i] == '+'))
        ++i;
    return i > start;
}
bool IsJson(const std::string& text)
{
    size_t i = 0;
    if (!SkipValue(text, i))
        return false;
    // A document is a single value, so anything but space after it makes the text malformed, such
    // as a second document appended to the first.
    SkipSpace(text, i);
    return i == text.size();
}
} // namespace

TEST(HeadlessApp, RunsAFixedNumberOfFramesAndPrintsTheFigures)
{
    TempDir dir;
    std::string dump = dir.path() + "/dump.json";
    GameRun run = RunGame("--headless --scene engine-test --frames 300 --stats --data-dir '" + dir.path() +
                          "' --dump '" + dump + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(StatValue(run.output, "frames"), 300.0);
    for (const char* figure : {"frame_ms_median", "frame_ms_p99", "work_fps", "heap_allocs_per_frame", "peak_rss_mb",
                               "main_cpu_ms_per_frame"})
        EXPECT_GE(StatValue(run.output, figure), 0.0) << figure;
    // The percentile is a bucket's middle, up to half a percent off.
    EXPECT_GE(StatValue(run.output, "frame_ms_max"), StatValue(run.output, "frame_ms_p99") * 0.99);
    std::string json = ReadText(dump);
    EXPECT_TRUE(IsJson(json)) << json;
    // The closing quote is part of the search, so the child's longer name can't stand in for the
    // parent's.
    EXPECT_NE(json.find("\"Turntable 0\""), std::string::npos);
    EXPECT_NE(json.find("\"Turntable 0/Marble\""), std::string::npos);
}

TEST(HeadlessApp, BadOptionsGiveUsageAndStatusTwo)
{
    // The list covers missing values, numbers that are negative or unreadable, an unknown option
    // and sizes that are malformed or too small. Where an option name follows --data-dir or
    // --script, it must not be swallowed as the value; --frames 1 keeps those two runs short
    // should that ever happen.
    for (const char* arguments : {"--frames", "--frames -3", "--seed x", "--bogus", "--seconds nan",
                                  "--frames 1 --data-dir --stats", "--frames 1 --script --stats", "--window 720", "--window 10x10",
                                  "--window 720x1600x2", "--size 0x960", "--size wide"})
    {
        GameRun run = RunGame(std::string("--headless ") + arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.output.find("usage:"), std::string::npos) << arguments;
    }
}

TEST(HeadlessApp, AScriptWithErrorsIsRefusedBeforeTheFirstFrame)
{
    TempDir dir;
    std::string script = dir.path() + "/script.txt";
    std::ofstream(script) << "# a comment\n5 swipe left\nx tap Button\n7 jump\n9 swipe sideways\n10 key Jump\n"
                             "11 slider MusicSlider 1.5\n11 slider MusicSlider\n";
    // Without the refusal this would run until killed.
    GameRun run = RunGame("--headless --scene engine-test --stats --data-dir '" + dir.path() + "' --script '" +
                              script + "'",
                          "timeout 60");
    EXPECT_EQ(run.status, 3) << run.output;
    for (const char* line : {"Script line 3", "Script line 4", "Script line 5", "Script line 6",
                             "Script line 7: a slider move is a widget name and a value from 0 to 1",
                             "Script line 8: a slider move"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
    EXPECT_EQ(run.output.find("Script line 2"), std::string::npos) << "a good line is not an error";
    EXPECT_EQ(StatValue(run.output, "frames"), -1.0) << "no frame ran\n" << run.output;

    // A folder is tried beside a missing file because on Linux it can be opened as a file and
    // fails at the first read.
    for (const std::string& notAScript : {dir.path(), dir.path() + "/missing.txt"})
    {
        GameRun refused = RunGame("--headless --scene engine-test --data-dir '" + dir.path() + "' --script '" +
                                  notAScript + "'");
        EXPECT_EQ(refused.status, 3) << notAScript << "\n" << refused.output;
        EXPECT_NE(refused.output.find("Can't read the script file"), std::string::npos) << refused.output;
    }
}

TEST(HeadlessApp, AnActionThatFailsEndsTheRunAtItsFrame)
{
    TempDir dir;
    std::string script = dir.path() + "/script.txt";
    // These lines are well formed, so they pass the check at the start; whether the widget exists
    // is found out when its frame comes.
    std::ofstream(script) << "5 swipe left\n10 tap Nowhere\n20 swipe right\n";
    std::string sliderScript = dir.path() + "/slider.txt";
    // The slider needs a run of its own, because the first failing action ends a run.
    std::ofstream(sliderScript) << "3 slider Nowhere 0.5\n";
    GameRun run = RunGame("--headless --scene engine-test --stats --data-dir '" + dir.path() + "' --script '" +
                          script + "'");
    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_NE(run.output.find("Script line 2: can't tap \"Nowhere\""), std::string::npos) << run.output;
    // Status 3 is also what a refused script gives; the frame count tells the two apart, 9 here
    // against -1 there.
    EXPECT_EQ(StatValue(run.output, "frames"), 9.0) << "frames 1 to 9 ran, frame 10 did not\n" << run.output;

    GameRun slider = RunGame("--headless --scene engine-test --stats --data-dir '" + dir.path() + "' --script '" +
                             sliderScript + "'");
    EXPECT_EQ(slider.status, 3) << slider.output;
    EXPECT_NE(slider.output.find("Script line 1: can't slider \"Nowhere 0.5\""), std::string::npos) << slider.output;
}

// The game's own peak memory, not that of the process it was started from (a plain fork and exec
// from a large process, as a launcher does).
TEST(HeadlessApp, PeakMemoryIsTheGamesOwn)
{
    if (!platform::AllocationCounter::enabled())
        GTEST_SKIP() << "sanitizer builds reserve memory of their own";
    // 768 MB, well above the 400 MB limit checked below, so a figure taken over from the parent
    // could not pass.
    constexpr size_t k_ParentBytes = size_t(768) << 20;
    std::vector<char> ballast(k_ParentBytes, 1); // touched, so resident
    TempDir dir;
    std::string output = dir.path() + "/out.txt";
    std::string dataDir = dir.path();
    // The strings are built before the fork, so the child has no need to allocate before exec.
    // Allocating there could hang if another thread held the heap's lock at the fork.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(out, 2);
        execl(FISHBONE_BINARY, FISHBONE_BINARY, "--headless", "--scene", "engine-test", "--frames", "5", "--stats",
              "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
        // Reached when exec fails. _exit leaves out the exit handlers and buffered output copied
        // from the test process, and 127 makes the status check below fail.
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit code has a meaning only after a normal exit, so that is tested first; a child
    // killed by a signal fails too.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadText(output);
    // On Linux the peak reported by getrusage survives exec, so a figure read from there would
    // include the parent's block.
    double peak = StatValue(ReadText(output), "peak_rss_mb");
    // The lower bound catches a missing figure, which reads as -1, and a figure of zero.
    EXPECT_GT(peak, 1.0);
    EXPECT_LT(peak, 400.0) << "the parent holds " << (k_ParentBytes >> 20) << " MB" << (ballast[0] ? "" : "");
}

TEST(HeadlessApp, StartFailuresAndOutputsThatCouldNotBeWrittenGiveStatusOne)
{
    TempDir dir;
    // With no frame limit given, a run that accepted the scene would go on; timeout would then
    // stop it with status 124, not 1.
    GameRun unknown = RunGame("--headless --scene nowhere --data-dir '" + dir.path() + "'", "timeout 30");
    EXPECT_EQ(unknown.status, 1) << unknown.output;
    EXPECT_NE(unknown.output.find("There is no scene \"nowhere\"; the scenes are "), std::string::npos)
        << unknown.output;
    EXPECT_NE(unknown.output.find("engine-test"), std::string::npos) << "the known scenes are listed";

    // The parent folders don't exist, so the file can't be created, and the message must pass on
    // the system's reason.
    std::string missing = dir.path() + "/no/such/folder/out";
    GameRun dump = RunGame("--headless --scene engine-test --frames 2 --data-dir '" + dir.path() + "' --dump '" +
                           missing + ".json'");
    EXPECT_EQ(dump.status, 1) << dump.output;
    EXPECT_NE(dump.output.find("Can't write the dump file " + missing + ".json: No such file or directory"),
              std::string::npos)
        << dump.output;
    // The path is just as unusable here, but the reason given must be the lack of a window.
    GameRun shot = RunGame("--headless --scene engine-test --frames 2 --data-dir '" + dir.path() + "' --screenshot '" +
                           missing + ".png'");
    EXPECT_EQ(shot.status, 1) << shot.output;
    EXPECT_NE(shot.output.find("there is no window in headless mode"), std::string::npos) << shot.output;
}

TEST(HeadlessApp, AWaitThatIsNeverMetEndsTheRunAfterTwoMinutesOfGameTime)
{
    TempDir dir;
    std::string script = dir.path() + "/script.txt";
    // The widget never appears, so the wait has to be ended by the game's own limit.
    std::ofstream(script) << "1 wait Nowhere/Button\n";
    GameRun run = RunGame("--headless --scene engine-test --stats --data-dir '" + dir.path() + "' --script '" +
                          script + "'");
    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_NE(run.output.find("Script line 1: waited 120 s for \"Nowhere/Button\""), std::string::npos) << run.output;
    // 120 s at 30 frames a second are 3600 frames; the margin of 2 allows for where the wait
    // starts and stops counting.
    EXPECT_NEAR(StatValue(run.output, "frames"), 3600.0, 2.0) << run.output;
}
