/*
 * Passes each line through Write, which keeps it in memory, echoes it to stderr while s_Echo is on
 * and appends it to s_File while one is open. Captured, Count and Contains read the kept lines
 * alone, so they miss what has been trimmed. The registered reset clears those lines but leaves
 * the echo setting and the open file as they are.
 */
#include "platform/core/Log.h"

#include "platform/core/StaticReset.h"

namespace platform
{

std::vector<LogLine> Log::s_Lines;
bool Log::s_Echo = true;
std::FILE* Log::s_File = nullptr;

namespace
{
const char* Prefix(LogLevel level)
{
    switch (level)
    {
    case LogLevel::INFO:
        return "info";
    case LogLevel::WARNING:
        return "warning";
    case LogLevel::ERROR:
        return "error";
    }
    return "?";
}

StaticReset s_Reset([] { Log::ClearCaptured(); });
} // namespace

void Log::Info(std::string_view text) { Write(LogLevel::INFO, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::WARNING, text); }
void Log::Error(std::string_view text) { Write(LogLevel::ERROR, text); }

void Log::Write(LogLevel level, std::string_view text)
{
    // A long soak must not grow the capture without bound; tests look at recent lines only.
    constexpr size_t k_MaxCaptured = 4096;
    // At 4096 lines the oldest 2048 go in one step, so this line becomes the 2049th and the costly
    // shift is rare.
    if (s_Lines.size() >= k_MaxCaptured)
        s_Lines.erase(s_Lines.begin(), s_Lines.begin() + k_MaxCaptured / 2);
    s_Lines.push_back({level, std::string(text)});
    // A string_view need not end in a null, so the length is passed with %.*s.
    if (s_Echo)
        std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    if (s_File)
    {
        std::fprintf(s_File, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
        // Flushed per line, so that a crash does not lose lines still in the stdio buffer.
        std::fflush(s_File);
    }
}

const std::vector<LogLine>& Log::Captured() { return s_Lines; }

int Log::Count(LogLevel level)
{
    int n = 0;
    for (const LogLine& line : s_Lines)
        n += line.level == level ? 1 : 0;
    return n;
}

bool Log::Contains(LogLevel level, std::string_view fragment)
{
    for (const LogLine& line : s_Lines)
        if (line.level == level && line.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

void Log::ClearCaptured() { s_Lines.clear(); }

void Log::SetEcho(bool toStderr) { s_Echo = toStderr; }

bool Log::SetFile(const std::string& path)
{
    // The old file is closed before the new one is tried: if fopen fails, file logging is off and
    // the result is false.
    if (s_File)
    {
        std::fclose(s_File);
        s_File = nullptr;
    }
    if (path.empty())
        return true;
    s_File = std::fopen(path.c_str(), "a");
    return s_File != nullptr;
}

} // namespace platform
