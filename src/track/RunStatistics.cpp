/*
 * Keeps one record of run figures for the whole process and lists them under fixed names. Get
 * gives out the live record for others to write, and Report reads that same record, so it shows
 * the values as they stand.
 */
#include "track/RunStatistics.h"

#include "platform/core/StaticReset.h"

namespace game
{

namespace
{
RunStatistics s_Statistics;
platform::StaticReset s_Reset([] { s_Statistics = RunStatistics{}; });
} // namespace

RunStatistics& RunStatistics::Get() { return s_Statistics; }

void RunStatistics::Report(platform::StatList& out)
{
    const RunStatistics& s = s_Statistics;
    out.emplace_back("runs", s.runs);
    out.emplace_back("run_distance", s.runDistance);
    out.emplace_back("run_score", s.runScore);
    out.emplace_back("run_coins", s.runCoins);
    out.emplace_back("run_premium", s.runPremium);
    out.emplace_back("run_max_speed", s.runMaxSpeed);
    out.emplace_back("distance_total", s.distanceTotal);
    out.emplace_back("lives_lost", s.livesLost);
    // Three runs over 900 units give 300; with no run yet it is 0 instead of a division by zero.
    out.emplace_back("run_distance_mean", s.runs > 0 ? s.distanceTotal / static_cast<float>(s.runs) : 0.0f);
}

} // namespace game
