/*
 * Turns a run's measurements into figures and prints them as text. Frame times go into a histogram
 * with logarithmic buckets, from which percentiles are estimated without keeping the samples.
 * Other figures come from registered callbacks, which Collect runs in the order they were added,
 * each filling the same list that Print writes out.
 */
#include "platform/app/Stats.h"

#include "platform/core/StaticReset.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace platform
{

namespace
{
std::vector<std::function<void(StatList&)>> s_Providers;
StaticReset s_Reset([] { s_Providers.clear(); });
} // namespace

void FrameTimeHistogram::Add(double ms)
{
    // Negated so that NaN, which fails every ordered comparison, becomes 0 along with negative
    // times.
    if (!(ms >= 0.0))
        ms = 0.0;
    m_Min = m_Count == 0 ? ms : std::min(m_Min, ms);
    m_Max = m_Count == 0 ? ms : std::max(m_Max, ms);
    // Bucket b above 0 spans 1.01^(b-1) to 1.01^b times the lowest time: 16 ms gives 972.87, so
    // bucket 973, whose middle reads back as about 15.94 ms.
    int bucket = ms <= k_LowestMs ? 0 : static_cast<int>(std::log(ms / k_LowestMs) / std::log(k_Growth)) + 1;
    ++m_Counts[static_cast<size_t>(std::min(bucket, k_Buckets - 1))];
    ++m_Count;
}

double FrameTimeHistogram::Percentile(double fraction) const
{
    if (m_Count == 0)
        return 0.0;
    // Rounds to the nearest sample: half of four samples gives 0.5 * 3 + 0.5 = 2, the third
    // smallest.
    auto rank = static_cast<uint64_t>(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(m_Count - 1) + 0.5);
    uint64_t seen = 0;
    int bucket = 0;
    for (; bucket < k_Buckets - 1; ++bucket)
    {
        seen += m_Counts[static_cast<size_t>(bucket)];
        if (seen > rank)
            break;
    }
    // The middle of the bucket, on the log scale; bucket 0 holds everything up to its top.
    double value = bucket == 0 ? k_LowestMs : k_LowestMs * std::pow(k_Growth, bucket - 0.5);
    return std::clamp(value, m_Min, m_Max);
}

double Stats::PeakRssMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0; // kilobytes
    // Reached only when no VmHWM line was found.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Stats::AddProvider(std::function<void(StatList&)> provider) { s_Providers.push_back(std::move(provider)); }

void Stats::Collect(StatList& out)
{
    for (const auto& provider : s_Providers)
        provider(out);
}

void Stats::Print(const StatList& figures)
{
    for (const auto& [name, value] : figures)
        std::printf("stat %s %.6g\n", name.c_str(), value);
    std::fflush(stdout);
}

} // namespace platform
