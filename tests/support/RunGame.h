#pragma once
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

// Runs the game binary with the given arguments; returns its exit status and what it printed.
struct GameRun
{
    int status = -1;
    std::string output;
};

// prefix goes in front of the binary (environment settings, a wrapper such as xvfb-run).
inline GameRun RunBinary(const std::string& binary, const std::string& arguments, const std::string& prefix = "")
{
    GameRun run;
    std::string command = prefix + " '" + binary + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), n);
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

inline GameRun RunGame(const std::string& arguments, const std::string& prefix = "")
{
    return RunBinary(FISHBONE_BINARY, arguments, prefix);
}

// The value of a "stat NAME VALUE" line, or -1 when absent.
inline double StatValue(const std::string& output, const std::string& name)
{
    std::string key = "stat " + name + " ";
    size_t at = output.find(key);
    if (at == std::string::npos)
        return -1.0;
    return std::stod(output.substr(at + key.size()));
}
