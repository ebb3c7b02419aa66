// One save of a well-used profile to real storage, flush included (budget: 5 ms median).
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"
#include "progress/PlayerData.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

void BM_Save(benchmark::State& state)
{
    platform::StaticReset::RunAll();
    platform::Log::SetEcho(false);
    std::string folder = (std::filesystem::temp_directory_path() / "fishbone-bench-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so folder holds the real directory name from here on.
    if (!mkdtemp(folder.data()))
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    platform::Application::SetPersistentDataPath(folder);
    game::PlayerData::Create();
    game::PlayerData& data = *game::PlayerData::instance();
    for (int i = 0; i < 8; ++i)
    {
        data.AddCharacter("Character " + std::to_string(i));
        data.AddAccessory("Character " + std::to_string(i) + ":Hat");
    }
    data.AddTheme("Night");
    for (int i = 0; i < 10; ++i)
        data.InsertScore(1000 * i, "Player name " + std::to_string(i));
    data.Add(game::ConsumableType::COIN_MAG);

    for (auto _ : state)
    {
        // Changes the profile before each save, so no two passes write an identical state.
        ++data.coins;
        if (!data.Save())
        {
            state.SkipWithError("save failed");
            // SkipWithError only marks the run as failed; the loop has to be left by hand.
            break;
        }
    }
    // The error_code overload reports a failed removal instead of throwing, so the reset below
    // still runs and the next repetition starts without this profile's static state.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    platform::StaticReset::RunAll();
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
