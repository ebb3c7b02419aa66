#pragma once
#include "platform/app/Stats.h"

namespace game
{

// Figures of the runs played in this process, for --stats: soak runs and benchmarks read them.
struct RunStatistics
{
    int runs = 0;
    float runDistance = 0.0f; // of the last run
    int runScore = 0;
    int runCoins = 0;   // fishbones picked up in the last run
    int runPremium = 0; // and gems
    float runMaxSpeed = 0.0f;
    float distanceTotal = 0.0f;
    int livesLost = 0;

    static RunStatistics& Get();
    // Adds the figures to the --stats list.
    static void Report(platform::StatList& out);
};

} // namespace game
