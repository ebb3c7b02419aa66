#pragma once
#include <functional>
#include <string>
#include <vector>

namespace platform
{

// Automated input read from --script: one action per line, "FRAME verb argument".
struct ScriptAction
{
    int line = 0;
    int frame = 0;
    std::string verb;
    std::string argument;
};

using ScriptHook = std::function<bool(const std::string&)>;

// Where a running script stands: its next action, and how far its clock lags the frames because it
// held at waits.
struct ScriptProgress
{
    size_t next = 0;
    int heldFrames = 0;
    bool waiting = false;
    double waitingSince = 0.0; // seconds of the frame clock when the pending wait began to hold
};

class Script
{
public:
    // Reads every line; each malformed one is logged naming its line (the first k_MaxErrorLines, then a
    // count of the rest). Returns false if any was, and then no action is worth running.
    static bool Parse(const std::string& text, std::vector<ScriptAction>& out);
    static bool Load(const std::string& path, std::vector<ScriptAction>& out);
    static constexpr int k_MaxErrorLines = 20;

    // How actions reach the game; the input and UI layers install these. Each returns false
    // when the action could not be carried out (a tap on a name no active widget has).
    static ScriptHook tap;
    static ScriptHook swipe;
    static ScriptHook key;
    static ScriptHook type;
    // For `wait`: whether the widget a name or path picks out is shown and can be pressed.
    static ScriptHook ready;
    static constexpr double k_WaitLimitSeconds = 120.0;
    static ScriptHook stick; // "X Y", each −1..1: holds the on-screen stick there; "0 0" lets go
    static ScriptHook slider; // "NAME VALUE", VALUE 0..1: moves the named slider as a drag would

    // "X Y" with each a number from −1 to 1; false for anything else.
    static bool ParseStick(const std::string& argument, float& x, float& y);

    // Carries out the actions due on this frame by the script's clock; stops at the first that fails,
    // logs it and returns false. A wait that is not met holds the script (its clock then goes on from
    // the wait's frame once it is), and fails once it has held k_WaitLimitSeconds of the frame clock.
    static bool RunDue(const std::vector<ScriptAction>& actions, ScriptProgress& progress, int frame,
                       double seconds);
};

} // namespace platform
