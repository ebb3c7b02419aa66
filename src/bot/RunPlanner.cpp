/*
 * Decides whether a runner can get past a list of obstacles by sweeping forward one grid cell at a
 * time and carrying the whole set of reachable states instead of a single path. The constructor
 * turns the runner's spans into cell counts; FindWayThrough marks which postures collide in which
 * cell, then advances the standing, sliding, jumping and settling states of each lane. Lanes
 * affect each other only through the arrivals table. The grid and that table are members refilled
 * on each call, so one planner serves many calls but not two at once.
 */
#include "bot/RunPlanner.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game
{

RunPlanner::RunPlanner(const Runner& runner) : m_Runner(runner)
{
    // Phase counts stop at 254 because the sweep clears bit count + 1 after each shift, and 255 is
    // the last bit of a set; a higher index would make reset throw. The minimum of one keeps the
    // division for the jump heights defined.
    m_JumpCells = std::min(k_Phases - 2, std::max(1, static_cast<int>(runner.jumpSpan / k_Cell)));
    m_SlideCells = std::min(k_Phases - 2, std::max(1, static_cast<int>(runner.slideSpan / k_Cell)));
    m_LaneCells = std::max(1, static_cast<int>(std::ceil(runner.laneChange / k_Cell)));
    m_SettleCells = std::min(k_Phases - 2, std::max(0, static_cast<int>(std::ceil(runner.reaction / k_Cell))));
    m_JumpHeights.resize(static_cast<size_t>(m_JumpCells + 1));
    for (int p = 0; p <= m_JumpCells; ++p)
        m_JumpHeights[static_cast<size_t>(p)] =
            runner.jumpHeight * std::sin(std::numbers::pi_v<float> * static_cast<float>(p) / static_cast<float>(m_JumpCells));
}

float RunPlanner::FindWayThrough(const std::vector<Obstacle>& obstacles, float length, const State& start)
{
    const int cells = std::max(1, static_cast<int>(length / k_Cell));
    const float height = m_Runner.height;

    // Per cell and lane: does the runner standing, sliding, or at each jump phase touch something?
    m_Grid.assign(static_cast<size_t>(cells + 1), Cell{});
    for (const Obstacle& b : obstacles)
    {
        // Widening by half the runner's depth and rounding outwards errs towards a hit: with
        // halfDepth 0.3, an obstacle from 5.05 to 5.45 covers 4.75 to 5.75 and marks cells 47 to
        // 58.
        int first = std::max(0, static_cast<int>(std::floor((b.from - m_Runner.halfDepth) / k_Cell)));
        int last = std::min(cells, static_cast<int>(std::ceil((b.to + m_Runner.halfDepth) / k_Cell)));
        if (first > last)
            continue;
        // Edges that just meet count as a hit. For a runner 1.2 high, a bar from 0.7 to 2.0 hits
        // standing (0 to 1.2) but not sliding (0 to 0.6).
        auto touches = [&](float low, float high) { return b.bottom <= high && b.top >= low; };
        std::bitset<k_Phases> jumpHits;
        for (int p = 0; p <= m_JumpCells; ++p)
        {
            float h = m_JumpHeights[static_cast<size_t>(p)];
            if (touches(h, h + height))
                jumpHits.set(static_cast<size_t>(p));
        }
        bool standHit = touches(0.0f, height);
        bool slideHit = touches(0.0f, height * 0.5f);
        for (int i = first; i <= last; ++i)
            for (size_t lane = 0; lane < 3; ++lane)
                if (b.lanes[lane])
                {
                    Cell& cell = m_Grid[static_cast<size_t>(i)];
                    cell.standing[lane] = cell.standing[lane] || standHit;
                    cell.sliding[lane] = cell.sliding[lane] || slideHit;
                    cell.jumping[lane] |= jumpHits;
                }
    }

    std::array<bool, 3> stand{};
    // settle: on the ground after a jump or slide, not yet able to start the next move.
    std::array<std::bitset<k_Phases>, 3> slide{}, jump{}, settle{};
    size_t startLane = static_cast<size_t>(std::clamp(start.lane, 0, 2));
    int phase = static_cast<int>(start.progress / k_Cell);
    if (start.mode == Mode::STAND)
        stand[startLane] = true;
    else if (start.mode == Mode::JUMP)
        jump[startLane].set(static_cast<size_t>(std::clamp(phase, 0, m_JumpCells)));
    else
        slide[startLane].set(static_cast<size_t>(std::clamp(phase, 0, m_SlideCells)));

    // Lane changes take time: a runner who sets off at one cell arrives laneCells later.
    m_Arrivals.assign(static_cast<size_t>(cells + m_LaneCells + 2), std::array<bool, 3>{});
    // Rounded up: a holdOff of 0.25 blocks new moves for three cells, i = 0 to 2.
    const int holdCells = static_cast<int>(std::ceil(start.holdOff / k_Cell));
    for (int i = 0; i < cells; ++i)
    {
        const Cell& next = m_Grid[static_cast<size_t>(i + 1)];
        const bool mayAct = i >= holdCells;
        for (size_t lane = 0; lane < 3; ++lane)
        {
            // Bit p set means some path is at phase p, so a left shift ages them all by one cell.
            // Each old set is read before its new value is stored; storing earlier would mix two
            // cells.
            bool landing = jump[lane].test(static_cast<size_t>(m_JumpCells));
            bool slidEnd = slide[lane].test(static_cast<size_t>(m_SlideCells));
            bool settled = m_SettleCells == 0 ? (landing || slidEnd) : settle[lane].test(static_cast<size_t>(m_SettleCells));
            bool onGround = stand[lane] || settled;
            std::bitset<k_Phases> w = settle[lane] << 1;
            w.reset(static_cast<size_t>(m_SettleCells + 1));
            if (m_SettleCells > 0 && (landing || slidEnd))
                w.set(1);
            settle[lane] = next.standing[lane] ? std::bitset<k_Phases>() : w;
            // A jump starts from the ground or out of a slide; a slide starts from the ground.
            std::bitset<k_Phases> j = jump[lane] << 1;
            j.reset(static_cast<size_t>(m_JumpCells + 1));
            // Starting a move only adds a state: the runner who stays on the ground or goes on
            // sliding is still carried, so the choices are explored side by side.
            if (mayAct && (onGround || slide[lane].any()))
                j.set(1);
            std::bitset<k_Phases> s = slide[lane] << 1;
            s.reset(static_cast<size_t>(m_SlideCells + 1));
            if (mayAct && onGround)
                s.set(1);
            bool arriving = m_Arrivals[static_cast<size_t>(i + 1)][lane];
            stand[lane] = (onGround || arriving) && !next.standing[lane];
            jump[lane] = j & ~next.jumping[lane];
            slide[lane] = next.sliding[lane] ? std::bitset<k_Phases>() : s;
        }
        // A runner on the ground sets off one lane over when both lanes stay clear on the way.
        for (int lane = 0; lane < 3; ++lane)
            for (int to : {lane - 1, lane + 1})
            {
                // stand already describes cell i + 1 here, so the change sets off from there. With
                // 12 lane cells and i = 0, both lanes must be clear in cells 2 to 13, and the
                // runner arrives at 13; cells past the end count as clear.
                if (!mayAct || to < 0 || to > 2 || !stand[static_cast<size_t>(lane)])
                    continue;
                bool clear = true;
                for (int k = 1; k <= m_LaneCells && clear && i + 1 + k <= cells; ++k)
                {
                    const Cell& c = m_Grid[static_cast<size_t>(i + 1 + k)];
                    clear = !c.standing[static_cast<size_t>(lane)] && !c.standing[static_cast<size_t>(to)];
                }
                if (clear)
                    m_Arrivals[static_cast<size_t>(i + 1 + m_LaneCells)][static_cast<size_t>(to)] = true;
            }
        bool alive = false;
        for (size_t lane = 0; lane < 3; ++lane)
            alive = alive || stand[lane] || slide[lane].any() || jump[lane].any() || settle[lane].any();
        // Runners between lanes are in none of the sets above, so their pending arrivals must
        // count as alive too.
        for (int k = i + 2; k <= i + 1 + m_LaneCells && !alive; ++k)
            for (size_t lane = 0; lane < 3; ++lane)
                alive = alive || m_Arrivals[static_cast<size_t>(k)][lane];
        if (!alive)
            return static_cast<float>(i + 1) * k_Cell;
    }
    return -1.0f;
}

} // namespace game
