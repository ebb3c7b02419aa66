// Reads arbitrary bytes as a --script file. Whatever the bytes, parsing must not crash or hang, must
// refuse the script exactly when it names an error, and every error must name its line, shown whole.
#include "platform/app/Script.h"
#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::StaticReset::RunAll();
    platform::Log::SetEcho(false);
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<platform::ScriptAction> actions;
    bool ok = platform::Script::Parse(text, actions);

    int errors = 0;
    for (const platform::LogLine& line : platform::Log::Captured())
    {
        if (line.level != platform::LogLevel::ERROR)
            continue;
        ++errors;
        if (line.text.rfind("Script line ", 0) != 0 && line.text.rfind("Script: ", 0) != 0)
            std::abort();
        // Control bytes are shown escaped, so no message is cut short or garbles a terminal.
        if (std::any_of(line.text.begin(), line.text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
            std::abort();
    }
    if (ok != (errors == 0) || errors > platform::Script::k_MaxErrorLines + 1)
        std::abort();
    for (size_t i = 0; i < actions.size(); ++i)
    {
        const platform::ScriptAction& action = actions[i];
        if (action.frame < 0 || action.verb.empty() || action.argument.empty())
            std::abort();
        if (i > 0 && actions[i - 1].frame > action.frame)
            std::abort();
    }
    return 0;
}
