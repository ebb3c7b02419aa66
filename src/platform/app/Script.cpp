#include "platform/app/Script.h"

#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace platform
{

std::function<bool(const std::string&)> Script::tap;
std::function<bool(const std::string&)> Script::swipe;
std::function<bool(const std::string&)> Script::key;
std::function<bool(const std::string&)> Script::type;

namespace
{
StaticReset s_Reset([] {
    Script::tap = nullptr;
    Script::swipe = nullptr;
    Script::key = nullptr;
    Script::type = nullptr;
});

std::string Trim(const std::string& text)
{
    size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}
} // namespace

bool Script::Parse(const std::string& text, std::vector<ScriptAction>& out)
{
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    bool ok = true;
    auto fail = [&](const std::string& why) {
        Log::Error("Script line " + std::to_string(number) + ": " + why + " in \"" + Trim(raw) + "\"");
        ok = false;
    };
    while (std::getline(lines, raw))
    {
        ++number;
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#')
            continue;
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
        std::string verb = rest.substr(0, verbEnd);
        std::string argument = verbEnd == std::string::npos ? std::string() : Trim(rest.substr(verbEnd + 1));
        if (verb == "tap")
            action.kind = ScriptAction::Kind::TAP;
        else if (verb == "swipe")
            action.kind = ScriptAction::Kind::SWIPE;
        else if (verb == "key")
            action.kind = ScriptAction::Kind::KEY;
        else if (verb == "type")
            action.kind = ScriptAction::Kind::TYPE;
        else
        {
            fail("unknown action '" + verb + "'");
            continue;
        }
        if (action.kind == ScriptAction::Kind::TYPE)
        {
            // Text goes as typed after the verb's single space, inner spaces kept.
            size_t at = line.find("type");
            argument = at + 5 <= line.size() ? line.substr(at + 5) : std::string();
        }
        if (argument.empty())
        {
            fail("'" + verb + "' needs an argument");
            continue;
        }
        if (action.kind == ScriptAction::Kind::SWIPE && argument != "left" && argument != "right" &&
            argument != "up" && argument != "down")
        {
            fail("a swipe goes left, right, up or down");
            continue;
        }
        action.argument = argument;
        out.push_back(std::move(action));
    }
    std::stable_sort(out.begin(), out.end(), [](const ScriptAction& a, const ScriptAction& b) { return a.frame < b.frame; });
    return ok;
}

bool Script::Load(const std::string& path, std::vector<ScriptAction>& out)
{
    std::ifstream file(path);
    if (!file)
    {
        Log::Error("Can't read the script file " + path);
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    return Parse(text.str(), out);
}

bool Script::RunDue(const std::vector<ScriptAction>& actions, size_t& next, int frame)
{
    bool ok = true;
    while (next < actions.size() && actions[next].frame <= frame)
    {
        const ScriptAction& action = actions[next++];
        const std::function<bool(const std::string&)>* handler = nullptr;
        const char* verb = "";
        switch (action.kind)
        {
        case ScriptAction::Kind::TAP:
            handler = &tap;
            verb = "tap";
            break;
        case ScriptAction::Kind::SWIPE:
            handler = &swipe;
            verb = "swipe";
            break;
        case ScriptAction::Kind::KEY:
            handler = &key;
            verb = "key";
            break;
        case ScriptAction::Kind::TYPE:
            handler = &type;
            verb = "type";
            break;
        }
        if (!*handler)
        {
            Log::Error("Script line " + std::to_string(action.line) + ": nothing handles '" + verb + "' here");
            ok = false;
        }
        else if (!(*handler)(action.argument))
        {
            Log::Error("Script line " + std::to_string(action.line) + ": can't " + verb + " \"" + action.argument +
                       "\"" + (action.kind == ScriptAction::Kind::TAP ? ": no active widget has that name" : ""));
            ok = false;
        }
    }
    return ok;
}

} // namespace platform
