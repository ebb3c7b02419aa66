#pragma once
#include <array>
#include <bitset>
#include <vector>

namespace game
{

// Looks for a way through a stretch of obstacles for a runner that changes lanes, jumps and slides,
// on a grid along the track. The autopilot plans with it; the fairness check proves the content with it.
class RunPlanner
{
public:
    // One obstacle in the runner's terms: where along the track, which lanes, how high.
    struct Obstacle
    {
        float from = 0.0f, to = 0.0f; // along the track from the start, world units
        std::array<bool, 3> lanes{};
        float bottom = 0.0f, top = 0.0f;
    };

    // The runner as the planner moves it, all in world units at one speed.
    struct Runner
    {
        float height = 1.2f;     // standing; half while sliding
        float halfDepth = 0.3f;  // along the track
        float jumpSpan = 10.0f;  // distance a jump lasts
        float jumpHeight = 1.3f;
        float slideSpan = 10.0f; // distance a slide lasts
        float laneChange = 1.2f; // distance run while moving one lane over
        float reaction = 0.0f;   // distance run after landing before the next move can take effect
    };

    enum class Mode
    {
        STAND,
        JUMP,
        SLIDE,
    };
    struct State
    {
        int lane = 1;
        Mode mode = Mode::STAND;
        float progress = 0.0f; // distance into the current jump or slide
        float holdOff = 0.0f;  // no new move can take effect before this distance
    };

    static constexpr float k_Cell = 0.1f;

    explicit RunPlanner(const Runner& runner);

    // Where every way ends, from `start` at distance 0; negative when the runner gets to `length`.
    float FindWayThrough(const std::vector<Obstacle>& obstacles, float length, const State& start);

private:
    static constexpr int k_Phases = 256;
    struct Cell
    {
        std::array<bool, 3> standing{}, sliding{};
        std::array<std::bitset<k_Phases>, 3> jumping{};
    };

    Runner m_Runner;
    int m_JumpCells = 0;
    int m_SlideCells = 0;
    int m_LaneCells = 0;
    int m_SettleCells = 0;
    std::vector<float> m_JumpHeights; // per phase
    std::vector<Cell> m_Grid;
    std::vector<std::array<bool, 3>> m_Arrivals;
};

} // namespace game
