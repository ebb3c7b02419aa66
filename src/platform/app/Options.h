#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform
{

// The application's command line.
struct Options
{
    bool headless = false;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::string scene;
    std::string dataDir;
    std::optional<uint32_t> seed;
    std::string scriptFile;
    bool bot = false;
    std::string screenshotFile;
    std::string logFile;
    bool stats = false;
    // Lifts the frame-rate target, for measuring only: a player's game keeps its pace.
    bool uncapped = false;
    std::string dumpFile;
    // The window's size in pixels (headless: the screen's); 0 keeps the default.
    int windowWidth = 0;
    int windowHeight = 0;
    bool help = false;

    // Parses argv; on a bad option returns nullopt and fills error.
    static std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};

} // namespace platform
