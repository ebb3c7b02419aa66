/*
 * Checks how four kinds of mission gather progress from a simulated run. A test makes a mission
 * with a target, calls RunStart once the run is under way, and then calls Update by hand after the
 * frames it wants measured. Progress therefore moves only at those Update calls, and their number
 * matters where barriers are counted.
 */
#include "progress/BarrierJumpMission.h"
#include "progress/MultiplierMission.h"
#include "progress/PickupMission.h"
#include "progress/SingleRunMission.h"
#include "progress/SlidingMission.h"
#include "track/Obstacle.h"
#include "track/RunFixture.h"

using namespace platform;
using namespace game;

namespace
{
class MissionProgress : public RunFixture
{
protected:
    template <typename Kind>
    std::unique_ptr<Kind> Make(float target)
    {
        auto mission = std::make_unique<Kind>();
        mission->max = target;
        return mission;
    }
};
} // namespace

TEST_F(MissionProgress, PickupsAddUpOverRunsWhileSingleRunAndMultiplierStartAgain)
{
    auto pickup = Make<PickupMission>(2000);
    auto single = Make<SingleRunMission>(30);
    auto multiplier = Make<MultiplierMission>(3);
    std::vector<MissionBase*> missions = {pickup.get(), single.get(), multiplier.get()};
    StartRunning();
    for (MissionBase* m : missions)
        m->RunStart(*track);
    controller->SetCoins(120);
    // By now the distance run has also passed the single-run target of 30.
    RunSeconds(6.5f); // past 6.25 speed: x 2
    for (MissionBase* m : missions)
        m->Update(*track);
    EXPECT_FLOAT_EQ(pickup->progress, 120.0f);
    EXPECT_FLOAT_EQ(single->progress, track->worldDistance());
    EXPECT_TRUE(single->isComplete());
    EXPECT_FLOAT_EQ(multiplier->progress, 2.0f);

    // The next run: the pickup carries on, the others start from nothing.
    track->End();
    Frames(1);
    StartRunning();
    for (MissionBase* m : missions)
        m->RunStart(*track);
    EXPECT_FLOAT_EQ(single->progress, 0.0f);
    EXPECT_FALSE(single->isComplete());
    EXPECT_FLOAT_EQ(multiplier->progress, 0.0f);
    // The pickup mission adds this run's 80 coins to the 120 from the first run, which makes 200.
    controller->SetCoins(80);
    Frames(1); // the multiplier is recomputed on the first moving frame
    for (MissionBase* m : missions)
        m->Update(*track);
    EXPECT_FLOAT_EQ(pickup->progress, 200.0f);
    EXPECT_FLOAT_EQ(multiplier->progress, 1.0f);
}

TEST_F(MissionProgress, SlidingCountsOnlyDistanceRunWhileSliding)
{
    auto sliding = Make<SlidingMission>(20);
    StartRunning();
    sliding->RunStart(*track);
    RunSeconds(1.0f);
    // This update covers a second of plain running, which must add nothing before the slide
    // starts.
    sliding->Update(*track);
    EXPECT_FLOAT_EQ(sliding->progress, 0.0f);
    controller->Slide();
    // Taken after Slide but before any frame, so it marks where the counted distance begins.
    float before = track->worldDistance();
    for (int i = 0; i < 10; ++i)
    {
        Frames(1);
        sliding->Update(*track);
    }
    EXPECT_NEAR(sliding->progress, track->worldDistance() - before, 1e-3f);
}

TEST_F(MissionProgress, EachBarrierIsCountedOnceAJumpUnlessTwoShareTheBox)
{
    StartRunning();
    auto jumps = Make<BarrierJumpMission>(20);
    jumps->RunStart(*track);
    Vector3 at = controller->transform().position();
    // Places a trigger box the given distance ahead of where the runner stood. It is 3 wide and
    // 0.2 deep, and reaches from 0 to 0.5 above the wall's position.
    auto barrier = [&](float ahead) {
        GameObject* wall = GameObject::Create("Wall");
        wall->SetLayer(9);
        wall->transform().SetPosition(at + controller->transform().forward() * ahead);
        auto* box = wall->AddComponent<BoxCollider>();
        box->SetTrigger(true);
        box->SetCenter(Vector3(0.0f, 0.25f, 0.0f));
        box->SetSize(Vector3(3.0f, 0.5f, 0.2f));
        wall->AddComponent<AllLaneObstacle>();
        return wall;
    };
    track->StopMove(); // hold the runner still over the barrier
    GameObject* first = barrier(0.0f);
    jumps->Update(*track);
    EXPECT_FLOAT_EQ(jumps->progress, 0.0f) << "on the ground nothing counts";
    controller->StartMoving();
    controller->Jump();
    // No frame runs in this loop, so the runner sees the same barrier five times in a row.
    for (int i = 0; i < 5; ++i)
        jumps->Update(*track);
    EXPECT_FLOAT_EQ(jumps->progress, 1.0f) << "hovering over one barrier counts it once";
    // Set 0.05 further on, this box overlaps the first, so both are within reach at once. The
    // first update adds only the newcomer, 1 to 2, and the second adds both, 2 to 4.
    barrier(0.05f);
    jumps->Update(*track);
    jumps->Update(*track);
    // The newcomer counts; from then on every frame counts both, each differing from the last one seen.
    EXPECT_FLOAT_EQ(jumps->progress, 4.0f);
    DestroyImmediate(first);
    // The second barrier is still there, so it is the end of the jump that keeps the count at 4.
    controller->StopJumping();
    jumps->Update(*track);
    EXPECT_FLOAT_EQ(jumps->progress, 4.0f) << "landing stops all counting";
}
