#include "platform/physics/CollisionWorld.h"
#include "platform/physics/LayerMask.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

using namespace platform;

// Counts heap allocations so the benchmarks can show that a steady step allocates nothing.
static std::atomic<long> s_Allocations{0};

// g++ 12 cannot see that these replacements pair malloc with free and warns at every inlined delete.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    s_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

namespace
{

constexpr float k_Step = 0.02f;
constexpr float k_TrackLength = 150.0f;
constexpr int k_CoinLayer = 8;
constexpr int k_ObstacleLayer = 9;
constexpr int k_PowerupLayer = 10;

// A run's physics: 240 coins along three lanes (most sitting disabled in the pool), 50 obstacles,
// 9 power-ups and the runner's box moving at 15 units a second.
struct RunScene
{
    CollisionWorld world;
    std::vector<BodyHandle> bodies;
    std::vector<BodyPose> poses;
    BodyHandle runner;

    RunScene()
    {
        auto add = [&](const BodyDesc& desc) {
            bodies.push_back(world.Add(desc));
            poses.push_back(desc.pose);
        };
        for (int i = 0; i < 240; ++i)
        {
            BodyDesc coin;
            coin.shape = ColliderShape::Box({0, 0, 0}, glm::vec3(0.5f));
            coin.layer = k_CoinLayer;
            coin.isTrigger = true;
            coin.enabled = i < 60;
            coin.pose.position = coin.enabled ? glm::vec3((i % 3 - 1) * 1.5f, 0.5f, i * 2.5f) : glm::vec3(0.0f);
            add(coin);
        }
        for (int i = 0; i < 50; ++i)
        {
            BodyDesc obstacle;
            obstacle.shape = ColliderShape::Box({0, 0.5f, 0}, {1.2f, 1.0f, 0.4f});
            obstacle.layer = k_ObstacleLayer;
            obstacle.isTrigger = true;
            obstacle.pose.position = {((i * 7) % 3 - 1) * 1.5f, 0, 5.0f + i * 3.0f};
            add(obstacle);
        }
        for (int i = 0; i < 9; ++i)
        {
            BodyDesc powerup;
            powerup.shape = ColliderShape::Ball({0, 0, 0}, 0.4f);
            powerup.layer = k_PowerupLayer;
            powerup.isTrigger = true;
            powerup.pose.position = {((i * 5) % 3 - 1) * 1.5f, 0.5f, 7.0f + i * 16.0f};
            add(powerup);
        }
        BodyDesc box;
        box.shape = ColliderShape::Box({0, 0.6f, 0}, {0.6f, 1.2f, 0.6f});
        box.hasBody = true;
        box.velocity = {0, 0, 15};
        runner = world.Add(box);
        world.Step(k_Step);
    }

    void Advance()
    {
        if (world.Find(runner)->pose.position.z > k_TrackLength)
        {
            BodyPose start;
            start.position.x = world.Find(runner)->pose.position.x > 0 ? -1.5f : 1.5f;
            world.SetPose(runner, start);
        }
        world.Step(k_Step);
        benchmark::DoNotOptimize(world.Enters().data());
    }
};

void ReportAllocations(benchmark::State& state, long before)
{
    state.counters["allocs/iter"] = benchmark::Counter(
        double(s_Allocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_Step(benchmark::State& state)
{
    RunScene scene;
    for (int i = 0; i < 1000; ++i)
        scene.Advance();
    long before = s_Allocations.load();
    for (auto _ : state)
        scene.Advance();
    ReportAllocations(state, before);
}
BENCHMARK(BM_Step);

// As the component layer will drive it: every pose copied in before the step.
void BM_StepWithPoseCopy(benchmark::State& state)
{
    RunScene scene;
    for (int i = 0; i < 1000; ++i)
        scene.Advance();
    long before = s_Allocations.load();
    for (auto _ : state)
    {
        for (size_t i = 0; i < scene.bodies.size(); ++i)
            scene.world.SetPose(scene.bodies[i], scene.poses[i]);
        scene.Advance();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_StepWithPoseCopy);

// The runner's shadow ray: straight down onto the obstacle layer.
void BM_Raycast(benchmark::State& state)
{
    RunScene scene;
    float z = 0.0f;
    for (auto _ : state)
    {
        z = z > k_TrackLength ? 0.0f : z + 0.3f;
        auto hit = scene.world.Raycast({{0, 3, z}, {0, -1, 0}}, 100.0f, LayerMask::Bit(k_ObstacleLayer));
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_Raycast);

// The magnet's catching box (20 sideways, turned with the runner) into a capped buffer of 20.
void BM_OverlapBoxCapped(benchmark::State& state)
{
    RunScene scene;
    std::array<BodyHandle, 20> results;
    float z = 0.0f;
    long before = s_Allocations.load();
    for (auto _ : state)
    {
        z = z > k_TrackLength ? 0.0f : z + 0.3f;
        Obb box{{0, 0.5f, z}, {20, 1, 1}, glm::angleAxis(0.05f, glm::vec3(0, 1, 0))};
        int count = scene.world.OverlapBox(box, results, LayerMask::Bit(k_CoinLayer));
        benchmark::DoNotOptimize(count);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_OverlapBoxCapped);

// The spawner's free-lane test: a small sphere on the obstacle layer, into a reused vector.
void BM_OverlapSphere(benchmark::State& state)
{
    RunScene scene;
    std::vector<BodyHandle> results;
    results.reserve(16);
    float z = 0.0f;
    for (auto _ : state)
    {
        z = z > k_TrackLength ? 0.0f : z + 0.3f;
        scene.world.OverlapSphere({{0, 0.5f, z}, 0.4f}, LayerMask::Bit(k_ObstacleLayer), results);
        benchmark::DoNotOptimize(results.data());
    }
}
BENCHMARK(BM_OverlapSphere);

} // namespace

BENCHMARK_MAIN();
