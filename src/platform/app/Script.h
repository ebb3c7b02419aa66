#pragma once
#include <functional>
#include <string>
#include <vector>

namespace platform
{

// Automated input read from --script: one action per line, "FRAME verb argument".
struct ScriptAction
{
    enum class Kind
    {
        TAP,
        SWIPE,
        KEY,
        TYPE,
    };
    int line = 0;
    int frame = 0;
    Kind kind = Kind::TAP;
    std::string argument;
};

class Script
{
public:
    // Malformed lines are logged as errors naming the line and left out; returns false if any was.
    static bool Parse(const std::string& text, std::vector<ScriptAction>& out);
    static bool Load(const std::string& path, std::vector<ScriptAction>& out);

    // How actions reach the game; the input and UI layers install these. Each returns false
    // when the action could not be carried out (a tap on a name no active widget has).
    static std::function<bool(const std::string&)> tap;
    static std::function<bool(const std::string&)> swipe;
    static std::function<bool(const std::string&)> key;
    static std::function<bool(const std::string&)> type;

    // Carries out the actions due on this frame; returns false if any failed.
    static bool RunDue(const std::vector<ScriptAction>& actions, size_t& next, int frame);
};

} // namespace platform
