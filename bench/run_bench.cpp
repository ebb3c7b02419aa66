// The cost of one headless frame of a run at top speed: track, coins, obstacles, physics and HUD. The
// runner is made invincible so the run goes on without anyone steering.
#include "content/Content.h"
#include "platform/app/AllocationCounter.h"
#include "platform/app/Frame.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StaticReset.h"
#include "platform/input/InputSystem.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/EventSystem.h"
#include "character/CharacterInputController.h"
#include "track/TrackManager.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

namespace
{
// Builds the game headless, starts a run from the loadout's button and runs it to top speed.
bool StartFastRun(const std::string& dataDir)
{
    platform::StaticReset::RunAll();
    platform::Log::SetEcho(false);
    std::filesystem::create_directories(dataDir);
    platform::Application::SetPersistentDataPath(dataDir);
    platform::Random::SetFixedSeed(3, true);
    platform::Random::InitState(3);
    platform::InputSystem::InstallScriptActions();
    platform::EventSystem::InstallScriptActions();
    platform::Options options;
    options.headless = true;
    game::RegisterContent(options);
    platform::SceneManager::Get().LoadSceneNow("main");
    for (int frame = 0; frame < 30 * 120; ++frame)
    {
        if (frame == 5)
            platform::EventSystem::TapWidget("RunButton");
        platform::RunFrame(1.0f / 30.0f);
        game::TrackManager* track = game::TrackManager::instance();
        if (track && track->characterController)
            track->characterController->CheatInvincible(true);
        if (track && track->isMoving() && track->speed() >= track->maxSpeed)
            return true;
    }
    return false;
}

void BM_RunFrameAtTopSpeed(benchmark::State& state)
{
    std::string dir = (std::filesystem::temp_directory_path() / "fishbone-run-bench").string();
    bool fast = StartFastRun(dir);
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
