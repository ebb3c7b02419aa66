#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform
{

using StatList = std::vector<std::pair<std::string, double>>;

// Frame times in fixed memory however long the run: buckets 1 % wide from 1 us to 100 s, so a
// percentile is off by half a percent at most (and exact when every sample is the same).
class FrameTimeHistogram
{
public:
    void Add(double ms);
    uint64_t count() const { return m_Count; }
    // The sample at `fraction` of the way through the sorted samples; 0 when there are none.
    double Percentile(double fraction) const;

private:
    static constexpr double k_LowestMs = 0.001;
    static constexpr double k_Growth = 1.01;
    static constexpr int k_Buckets = 1900; // 1.01^1900 * 1 us > 100 s

    std::array<uint64_t, k_Buckets> m_Counts{};
    uint64_t m_Count = 0;
    double m_Min = 0.0;
    double m_Max = 0.0;
};

// Figures printed by --stats at exit: the frame figures, then whatever the game registers.
class Stats
{
public:
    static void AddProvider(std::function<void(StatList&)> provider);
    static void Collect(StatList& out);
    static void Print(const StatList& figures);
    // The process's own peak resident memory. Not getrusage: Linux carries its figure across exec, so a
    // game started from a large process would report that process's size.
    static double PeakRssMb();
};

} // namespace platform
