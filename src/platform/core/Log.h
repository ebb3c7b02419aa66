#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{

enum class LogLevel
{
    INFO,
    WARNING,
    ERROR,
};

struct LogLine
{
    LogLevel level = LogLevel::INFO;
    std::string text;
};

// The engine's log. Every line is kept in memory (tests read them back) and echoed to stderr and,
// when set, to a file.
class Log
{
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Lines written since the last ClearCaptured (or the last reset of the engine's static state).
    static const std::vector<LogLine>& Captured();
    static int Count(LogLevel level);
    static bool Contains(LogLevel level, std::string_view fragment);
    static void ClearCaptured();

    static void SetEcho(bool toStderr);
    // Appends every later line to the file at path; an empty path closes it.
    static bool SetFile(const std::string& path);

private:
    static std::vector<LogLine> s_Lines;
    static bool s_Echo;
    static std::FILE* s_File;
};

} // namespace platform
