/*
 * Reads a script of timed input actions and plays it against the running game. Load reads the file
 * and Parse turns each line into a ScriptAction, checked against the verb table and sorted by
 * frame; RunDue is then called with the current frame and performs whatever is due through the
 * hooks. The hooks are statics assigned from outside and looked up only when an action runs, so a
 * script can be parsed before they are set. The caller keeps the position in the script in
 * ScriptProgress.
 */
#include "platform/app/Script.h"

#include "platform/core/DumpWriter.h"
#include "platform/core/Log.h"
#include "platform/core/Numbers.h"
#include "platform/core/StaticReset.h"
#include "platform/input/Input.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace platform
{

ScriptHook Script::tap;
ScriptHook Script::swipe;
ScriptHook Script::key;
ScriptHook Script::type;
ScriptHook Script::ready;
ScriptHook Script::stick;
ScriptHook Script::slider;

namespace
{
// Checks an action's argument while the script is read: empty when it is fine, else the reason.
using ArgumentCheck = std::string (*)(const std::string& argument);

// The match is exact, so "Left" is refused.
std::string CheckDirection(const std::string& argument)
{
    for (const char* direction : {"left", "right", "up", "down"})
        if (argument == direction)
            return {};
    return "a swipe goes left, right, up or down";
}

std::string CheckKey(const std::string& argument)
{
    if (Input::IsKeyName(argument))
        return {};
    std::string known;
    for (std::string_view name : Input::KeyNames())
        known += (known.empty() ? "" : ", ") + std::string(name);
    return "unknown key " + DumpWriter::Quote(argument) + " (known keys: " + known + ")";
}

std::string CheckStick(const std::string& argument)
{
    float x = 0.0f;
    float y = 0.0f;
    return Script::ParseStick(argument, x, y) ? std::string() : "a stick takes two numbers from -1 to 1";
}

std::string CheckSlider(const std::string& argument)
{
    // Splits at the last space because a widget name may contain spaces: "Music Volume 0.5" splits
    // at index 12 into "Music Volume" and "0.5".
    const size_t space = argument.find_last_of(' ');
    float value = 0.0f;
    const char* number = space == std::string::npos ? nullptr : argument.data() + space + 1;
    const char* end = argument.data() + argument.size();
    if (number)
    {
        auto [ptr, ec] = FromChars(number, end, value);
        // A space at index 0 would mean an empty name. The range test is written so that a NaN
        // fails it too.
        if (space > 0 && ec == std::errc() && ptr == end && value >= 0.0f && value <= 1.0f)
            return {};
    }
    return "a slider move is a widget name and a value from 0 to 1";
}

// Every script action, in one place: adding an action is adding a row.
struct ScriptVerb
{
    const char* name;
    // The address of the hook, not a copy, so a hook assigned later is seen through the table.
    ScriptHook* hook;
    ArgumentCheck check = nullptr;
    // The argument is the rest of the line as typed after the verb's one space, inner spaces kept.
    bool verbatim = false;
    // Named when the hook returns false.
    const char* failure = "";
    // The hook's false holds the script until it turns true, instead of failing.
    bool holds = false;
};

// The names are what a script line uses; "wait" runs the ready hook and is the one verb that
// holds. Rows that leave out the later fields take the defaults above.
const ScriptVerb k_Verbs[] = {
    {"tap", &Script::tap, nullptr, false, ": no single active widget goes by that name or path"},
    {"swipe", &Script::swipe, CheckDirection},
    {"key", &Script::key, CheckKey},
    {"type", &Script::type, nullptr, true},
    {"stick", &Script::stick, CheckStick},
    {"wait", &Script::ready, nullptr, false, "", true},
    {"slider", &Script::slider, CheckSlider, false, ": no active slider that can be moved has that name"},
};

const ScriptVerb* FindVerb(std::string_view name)
{
    for (const ScriptVerb& verb : k_Verbs)
        if (name == verb.name)
            return &verb;
    return nullptr;
}

std::string KnownVerbs()
{
    std::string known;
    for (const ScriptVerb& verb : k_Verbs)
        known += (known.empty() ? "" : ", ") + std::string(verb.name);
    return known;
}

// Empties the hooks through the table, so a hook without a row here would keep its value across a
// reset.
StaticReset s_Reset([] {
    for (const ScriptVerb& verb : k_Verbs)
        *verb.hook = nullptr;
});

// Stripping \r as well lets files with Windows line ends parse the same.
std::string Trim(std::string_view text)
{
    size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    size_t end = text.find_last_not_of(" \t\r");
    return std::string(text.substr(begin, end - begin + 1));
}

std::string LinePrefix(int line) { return "Script line " + std::to_string(line) + ": "; }
} // namespace

// x is written before y is checked: "0.5 2" returns false with x already 0.5, so use the outputs
// only on true.
bool Script::ParseStick(const std::string& argument, float& x, float& y)
{
    std::istringstream in(argument);
    std::string first;
    std::string second;
    std::string extra;
    // The second read must fail: a third word makes the argument invalid.
    if (!(in >> first >> second) || (in >> extra))
        return false;
    auto number = [](const std::string& text, float& value) {
        auto [ptr, ec] = FromChars(text.data(), text.data() + text.size(), value);
        return ec == std::errc() && ptr == text.data() + text.size() && value >= -1.0f && value <= 1.0f;
    };
    return number(first, x) && number(second, y);
}

bool Script::Parse(const std::string& text, std::vector<ScriptAction>& out)
{
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    int errors = 0;
    // Sees number and raw by reference and so names the line being read. Errors past
    // k_MaxErrorLines are still counted, for the summary after the loop.
    auto fail = [&](const std::string& why) {
        if (++errors <= k_MaxErrorLines)
            Log::Error(LinePrefix(number) + why + " in " + DumpWriter::Quote(Trim(raw)));
    };
    while (std::getline(lines, raw))
    {
        ++number;
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#')
            continue;
        // Without a space this is npos and substr takes the whole line, so a lone "10" passes the
        // frame check and then fails as an unknown action with an empty name.
        size_t space = line.find(' ');
        std::string frameText = line.substr(0, space);
        ScriptAction action;
        action.line = number;
        auto [ptr, ec] = std::from_chars(frameText.data(), frameText.data() + frameText.size(), action.frame);
        if (ec != std::errc() || ptr != frameText.data() + frameText.size() || action.frame < 0)
        {
            fail("the frame number is missing or not a whole number");
            continue;
        }
        std::string rest = space == std::string::npos ? std::string() : Trim(line.substr(space + 1));
        size_t verbEnd = rest.find(' ');
        action.verb = rest.substr(0, verbEnd);
        const ScriptVerb* verb = FindVerb(action.verb);
        if (!verb)
        {
            fail("unknown action " + DumpWriter::Quote(action.verb) + " (known actions: " + KnownVerbs() + ")");
            continue;
        }
        if (verbEnd != std::string::npos)
        {
            // In "10 type  hi" the verb starts at index 3, so the argument starts at 3 + 4 + 1 = 8
            // and is " hi", its extra space kept. Trailing blanks are already gone with the
            // trimmed line.
            if (verb->verbatim)
                action.argument = line.substr(line.find_first_not_of(" \t", space) + action.verb.size() + 1);
            else
                action.argument = Trim(rest.substr(verbEnd + 1));
        }
        if (action.argument.empty())
        {
            fail("'" + action.verb + "' needs an argument");
            continue;
        }
        if (verb->check)
        {
            std::string why = verb->check(action.argument);
            if (!why.empty())
            {
                fail(why);
                continue;
            }
        }
        // Good lines are kept even when others fail, so out may hold actions although the result
        // is false.
        out.push_back(std::move(action));
    }
    if (errors > k_MaxErrorLines)
        Log::Error("Script: " + std::to_string(errors - k_MaxErrorLines) + " more malformed line(s) not shown");
    // Stable, so actions of the same frame run in the order they were written. RunDue relies on
    // the order by frame, as it stops at the first action that isn't due.
    std::stable_sort(out.begin(), out.end(), [](const ScriptAction& a, const ScriptAction& b) { return a.frame < b.frame; });
    return errors == 0;
}

bool Script::Load(const std::string& path, std::vector<ScriptAction>& out)
{
    // Passing an error code keeps the filesystem calls from throwing; a failed query counts as not
    // a regular file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
    {
        Log::Error("Can't read the script file " + path + ": " +
                   (std::filesystem::exists(path, ec) ? "not a regular file" : "no such file"));
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    // An empty file sets the fail bit on text, not on file, so it loads as a script without
    // actions.
    if (!file)
    {
        Log::Error("Can't read the script file " + path);
        return false;
    }
    return Parse(text.str(), out);
}

// False means the script can't go on and the reason is logged; true covers both nothing more due
// and a wait still holding.
bool Script::RunDue(const std::vector<ScriptAction>& actions, ScriptProgress& progress, int frame, double seconds)
{
    // Held frames push back everything after a wait: one written for frame 100 that ends at 130
    // sets heldFrames to 30, so an action for frame 110 runs at 140.
    while (progress.next < actions.size() && actions[progress.next].frame <= frame - progress.heldFrames)
    {
        const ScriptAction& action = actions[progress.next];
        const ScriptVerb* verb = FindVerb(action.verb);
        if (!verb || !*verb->hook)
        {
            Log::Error(LinePrefix(action.line) + "nothing handles '" + action.verb + "' here");
            return false;
        }
        bool done = (*verb->hook)(action.argument);
        if (!done && verb->holds)
        {
            // The start time is taken at the first refusal only; taking it on each call would keep
            // the limit from being reached.
            if (!progress.waiting)
                progress.waitingSince = seconds;
            progress.waiting = true;
            // Returns without moving next, so the same wait is tried again on the next call and
            // later actions stay behind it.
            if (seconds - progress.waitingSince < k_WaitLimitSeconds)
                return true;
            Log::Error(LinePrefix(action.line) + "waited " + std::to_string(static_cast<int>(k_WaitLimitSeconds)) +
                       " s for " + DumpWriter::Quote(action.argument) +
                       ", which is still not one active widget that can be pressed");
            return false;
        }
        if (!done)
        {
            Log::Error(LinePrefix(action.line) + "can't " + action.verb + " " + DumpWriter::Quote(action.argument) +
                       verb->failure);
            return false;
        }
        // heldFrames is the whole delay so far, not an addition: after a delay of 30, a wait for
        // frame 120 that ends at 155 makes it 35.
        if (verb->holds)
        {
            // The script's clock goes on from the wait's frame, however long it held.
            progress.heldFrames = frame - action.frame;
            progress.waiting = false;
        }
        // Reached only when the action succeeded; the loop then goes on, so several actions due in
        // one frame run in the same call.
        ++progress.next;
    }
    return true;
}

} // namespace platform
