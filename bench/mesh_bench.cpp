// Finding the faces a model's own parts bury, as every start does for the characters, obstacles and
// pickups: a character-like head (a skull with a muzzle, nose and eyes half sunk in it, ears and
// whiskers) and its leg and tail.
#include "content/characters/CharacterShapes.h"
#include "platform/render/MeshBuilder.h"

#include <benchmark/benchmark.h>

using namespace platform;
using MB = MeshBuilder;
namespace Shapes = game::CharacterShapes;

namespace
{

Mesh Head()
{
    const Color fur = Color::Hex(0xF59A35), cream = Color::Hex(0xFFF0D8), pink = Color::Hex(0xFF8FA6);
    Mesh head = MB::Combine({
        {MB::Sphere(0.22f, 12, 8, fur), MB::Trs({0, 0.19f, 0}, {0, 0, 0}, {1.12f, 0.95f, 1.0f})},
        {MB::Sphere(0.09f, 9, 6, cream), MB::Trs({0, 0.11f, 0.16f}, {0, 0, 0}, {1.35f, 0.8f, 0.8f})},
        {MB::Sphere(0.032f, 6, 4, pink), MB::Trs({0, 0.155f, 0.235f}, {0, 0, 0}, {1.3f, 0.8f, 0.8f})},
        {Shapes::Eyes({0, 0.23f, 0.19f}, 0.17f, 0.04f, Color::Hex(0x2A2A36)), glm::mat4(1.0f)},
    });
    for (float side : {-1.0f, 1.0f})
    {
        MB::Append(head, MB::Cone(0.085f, 0.17f, 6, fur), MB::Trs({side * 0.13f, 0.38f, -0.01f}, {0, 0, -side * 18.0f}));
        for (int w = 0; w < 3; ++w)
            MB::Append(head, MB::Box({0.17f, 0.007f, 0.007f}, Color::White()),
                       MB::Trs({side * 0.17f, 0.12f + 0.025f * float(w - 1), 0.17f}, {0, side * 18.0f, 0}));
    }
    return head;
}

void Run(benchmark::State& state, const Mesh& model)
{
    size_t kept = 0;
    for (auto _ : state)
    {
        Mesh out = MB::DropEnclosed(model);
        kept = out.TriangleCount();
        benchmark::DoNotOptimize(out.indices.data());
    }
    state.counters["triangles"] = static_cast<double>(model.TriangleCount());
    state.counters["kept"] = static_cast<double>(kept);
}

void BM_DropEnclosedHead(benchmark::State& state) { Run(state, Head()); }
BENCHMARK(BM_DropEnclosedHead);

void BM_DropEnclosedLegAndTail(benchmark::State& state)
{
    const Color fur = Color::Hex(0x8A8A96), light = Color::Hex(0xE8E8F0);
    Mesh limbs = Shapes::Leg(0.36f, 0.065f, fur, light);
    MB::Append(limbs, Shapes::Tail(0.34f, 0.3f, 0.045f, 0.035f, 8, {fur, light}));
    Run(state, limbs);
}
BENCHMARK(BM_DropEnclosedLegAndTail);

} // namespace

BENCHMARK_MAIN();
