#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform
{

using StatList = std::vector<std::pair<std::string, double>>;

// Figures printed by --stats at exit: the frame figures, then whatever the game registers.
class Stats
{
public:
    static void AddProvider(std::function<void(StatList&)> provider);
    static void Collect(StatList& out);
    static void Print(const StatList& figures);
};

} // namespace platform
