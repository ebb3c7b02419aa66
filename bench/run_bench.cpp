// The cost of one headless frame of a run at top speed: track, coins, obstacles, physics and HUD. The
// runner is made invincible so the run goes on without anyone steering.
#include "bot/TopSpeedRun.h"
#include "platform/app/AllocationCounter.h"
#include "platform/app/Frame.h"
#include "platform/core/StaticReset.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace
{
void BM_RunFrameAtTopSpeed(benchmark::State& state)
{
    std::string dir = (std::filesystem::temp_directory_path() / "fishbone-run-bench").string();
    // Half a minute at top speed first, so the run is well under way.
    bool fast = game::StartTopSpeedRun(dir, 3, 30.0f);
    uint64_t allocationsBefore = platform::AllocationCounter::Count();
    int64_t frames = 0;
    for (auto _ : state)
    {
        platform::RunFrame(1.0f / 30.0f);
        ++frames;
    }
    uint64_t allocations = platform::AllocationCounter::Count() - allocationsBefore;
    state.counters["reached_top_speed"] = fast ? 1 : 0;
    state.counters["heap_allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    platform::StaticReset::RunAll();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RunFrameAtTopSpeed)->Unit(benchmark::kMicrosecond)->Iterations(3000)->Repetitions(3)->ReportAggregatesOnly(true);
} // namespace

BENCHMARK_MAIN();
