/*
 * Plays the track frame by frame through the shared run fixture and checks pace, score, segment
 * streaming, the floating origin, saved ranks and what is placed on segments. Settings that shape
 * the track, such as the tutorial theme, segment length, blockers or powerup timers, go in before
 * BeginRun or StartRunning, because segments are built from them. BeginRun starts at the
 * countdown, while StartRunning is used where the test needs a runner already in motion. Time then
 * advances only through the frame helpers, at 30 frames per second unless a test picks its own
 * frame length, so results can be worked out by hand.
 */
#include "consumables/Consumable.h"
#include "consumables/ConsumableDatabase.h"
#include "platform/app/Frame.h"
#include "progress/MemoryFileSystem.h"
#include "track/RunFixture.h"

#include <limits>

using namespace platform;
using namespace game;

namespace
{
class TrackRun : public RunFixture
{
};
} // namespace

TEST_F(TrackRun, CountdownLastsFiveUnitsAtOneAndAHalfPerSecondThenRunsAtMinimumSpeed)
{
    // -1 stands for no countdown, both before the run begins and once the runner moves.
    EXPECT_FLOAT_EQ(track->timeToStart(), -1.0f);
    BeginRun();
    EXPECT_FLOAT_EQ(track->timeToStart(), 5.0f);
    int frames = 0;
    // The cap of 200 frames, about 6.7 seconds, ends the loop if the runner never starts; the
    // duration check below then fails instead of the test hanging.
    while (!track->isMoving() && frames < 200)
    {
        EXPECT_GE(track->timeToStart(), 0.0f);
        Frames(1);
        ++frames;
    }
    // 5 / 1.5 is 3.33 seconds, or 100 frames, and two frames of rounding either way are accepted.
    EXPECT_NEAR(frames / 30.0f, 5.0f / 1.5f, 2.0f / 30.0f) << "frames of countdown: " << frames;
    EXPECT_FLOAT_EQ(track->timeToStart(), -1.0f);
    EXPECT_FLOAT_EQ(track->speed(), track->minSpeed);
    EXPECT_TRUE(controller->isRunning());
}

TEST_F(TrackRun, SpeedClimbsToExactlyTheTopAndTheMultiplierFollowsIt)
{
    StartRunning();
    struct Step
    {
        // A running total, not a duration. The speed formula reaches the four thresholds at 6.25,
        // 12.5, 18.75 and 25 seconds, so the later samples sit just past each one.
        float untilSeconds; // of movement
        int multiplier;
    };
    // Speed 5 + 0.2 t: the multiplier steps at 6.25, 7.5, 8.75 and 10.
    const Step steps[] = {{1.0f, 1}, {6.5f, 2}, {13.0f, 3}, {19.0f, 4}, {26.0f, 5}};
    float moved = 0.0f;
    for (const Step& step : steps)
    {
        RunSeconds(step.untilSeconds - moved);
        moved = step.untilSeconds;
        EXPECT_EQ(track->multiplier(), step.multiplier) << "after " << moved << " s at speed " << track->speed();
    }
    // After 31 seconds the unbounded formula would give 11.2, so exact equality shows that the
    // speed is held at the top.
    RunSeconds(5.0f);
    EXPECT_FLOAT_EQ(track->speed(), track->maxSpeed);
    // The modifier doubles the 5 reached above, and the result is read after one more frame.
    track->modifyMultiply.push_back({this, [](int m) { return m * 2; }});
    Frames(1);
    EXPECT_EQ(track->multiplier(), 10);
}

TEST_F(TrackRun, TheTutorialKeepsMinimumSpeedAndFewerSegments)
{
    track->SetTutorial(true);
    AssetLoader::Get().Register("TutorialTheme", {}, [] {
        GameObject* root = GameObject::Create("TutorialTheme");
        auto* theme = root->AddComponent<ThemeData>();
        theme->themeName = "Tutorial";
        theme->zones = {ThemeZone{100, {"Straight"}}};
        return root;
    });
    track->tutorialThemeData = AssetLoader::Get().GetTemplate("TutorialTheme");
    StartRunning();
    RunSeconds(10.0f);
    // A normal run would be at about 5 + 0.2 * 10 = 7 by now.
    EXPECT_FLOAT_EQ(track->speed(), track->minSpeed);
    EXPECT_EQ(track->spawnedSegments(), 4);
}

TEST_F(TrackRun, ScoreGrowsInWholePointsOfDistance)
{
    StartRunning();
    int before = track->score();
    float start = track->worldDistance();
    // Frames of chosen length: 0.4 units, then 0.6 more.
    RunFrame(0.4f / track->speed());
    EXPECT_NEAR(track->worldDistance() - start, 0.4f, 1e-4f);
    // 0.4 units do not complete a point. The fraction must be carried over, since the next 0.6
    // units earn one point times the multiplier.
    EXPECT_EQ(track->score(), before);
    RunFrame(0.6f / track->speed());
    EXPECT_EQ(track->score(), before + track->multiplier());
}

TEST_F(TrackRun, SegmentsJoinEndToEndAheadAndLeaveThirtyUnitsBehind)
{
    // The fixed seed makes the choice of mirrored segments repeatable, which the sawMirrored check
    // relies on.
    StartRunning(7);
    EXPECT_EQ(track->spawnedSegments(), TrackManager::k_DesiredSegmentCount);
    const auto& segments = track->segments();
    ASSERT_EQ(segments.size(), 10u);
    bool sawMirrored = false;
    for (size_t i = 1; i < segments.size(); ++i)
    {
        Vector3 exit, entry;
        Quaternion r;
        segments[i - 1]->GetPointAt(1.0f, exit, r);
        segments[i]->GetPointAt(0.0f, entry, r);
        EXPECT_NEAR(glm::distance(exit, entry), 0.0f, 1e-3f) << "segment " << i;
        sawMirrored |= segments[i]->transform().localScale().x < 0.0f;
        // Mirroring is a negative x scale on the segment, so objectRoot has to cancel it: -1 * -1
        // gives 1.
        EXPECT_FLOAT_EQ(segments[i]->objectRoot->lossyScale().x, 1.0f) << "objects on a mirrored segment are not";
    }
    EXPECT_TRUE(sawMirrored) << "seed 7 mirrors some of ten segments";

    RunSeconds(20.0f);
    Vector3 runner = controller->transform().position();
    // A segment behind the runner gives a negative difference, so the removal distance is a
    // negative bound, with one unit of slack.
    for (const auto& past : track->pastSegments())
        EXPECT_GE(past->transform().position().z - runner.z, TrackManager::k_SegmentRemovalDistance - 1.0f);
    EXPECT_EQ(track->spawnedSegments(), TrackManager::k_DesiredSegmentCount);
}

TEST_F(TrackRun, AFrameChangesSegmentAtMostOnce)
{
    segmentLength = 0.5f;
    StartRunning();
    size_t past = track->pastSegments().size();
    for (int i = 0; i < 5; ++i)
    {
        RunFrame(1.0f / 3.0f); // about 1.7 units: more than the rest of one segment and all of the next
        // The count may also fall when old segments are removed, so only growth is limited.
        EXPECT_LE(track->pastSegments().size(), past + 1);
        past = track->pastSegments().size();
    }
}

TEST_F(TrackRun, FloatingOriginShiftKeepsTheSceneAsItWas)
{
    StartRunning();
    // 2000 frames are about 67 seconds; even at 5 units per second that covers 333 units, well
    // past the shift.
    for (int i = 0; i < 2000; ++i)
    {
        Vector3 before = controller->transform().position();
        TrackSegment* next = track->segments().size() > 1 ? track->segments()[1].Get() : nullptr;
        ASSERT_NE(next, nullptr);
        Vector3 gapBefore = next->transform().position() - before;
        Frames(1);
        Vector3 after = controller->transform().position();
        // Ordinary movement is well under a unit per frame, so a drop of more than 50 can only be
        // the shift.
        if (glm::length(after) < glm::length(before) - 50.0f)
        {
            // The shift frame: the runner is back near the origin and the track moved with it.
            EXPECT_LT(glm::length(after), 1.0f);
            if (track->segments()[0].Get() == next)
                return; // the runner entered that segment this very frame
            Vector3 gapAfter = next->transform().position() - after;
            // The gap may change only by one frame of running, about 0.27 units at a speed near 8.
            EXPECT_NEAR(glm::distance(gapBefore, gapAfter), track->speed() / 30.0f, 0.05f);
            return;
        }
    }
    FAIL() << "the runner never went 100 units from the origin";
}

TEST_F(TrackRun, RanksAreEarnedEveryThreeHundredUnitsAndSaved)
{
    StartRunning();
    PlayerData::instance()->rank = 0;
    // Ranks fall at 300 and 600 units. Checking once a second overshoots 650 by about ten units at
    // most, far short of a third rank at 900.
    while (track->worldDistance() < 650.0f)
        Frames(30);
    EXPECT_EQ(PlayerData::instance()->rank, 2);
    PlayerData::Create(); // reload: the rank was saved
    EXPECT_EQ(PlayerData::instance()->rank, 2);
}

TEST_F(TrackRun, CountsAtTheirLargestStayThereAndSaveNoMore)
{
    StartRunning();
    PlayerData& data = *PlayerData::instance();
    data.rank = std::numeric_limits<int32_t>::max();
    data.coins = std::numeric_limits<int32_t>::max();
    auto storage = std::make_shared<MemoryFileSystem>();
    // Swapped in after the run has started, so the step count covers only what happens from here
    // on.
    PlayerData::SetFileSystem(storage);
    while (track->worldDistance() < 650.0f)
        Frames(30);
    EXPECT_EQ(data.rank, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(data.coins, std::numeric_limits<int32_t>::max());
    // The run's own coin count shows that the full total really was asked to grow.
    EXPECT_GT(controller->coins(), 0) << "coins were picked up on the way";
    EXPECT_EQ(storage->steps(), 0) << "no rank was earned, so nothing was saved";
}

TEST_F(TrackRun, CoinsLineUpInALaneAndStepAroundBlockers)
{
    // A blocker on the obstacle layer in the middle lane from z 6 to 9 of every segment.
    decorateSegment = [](GameObject& root, TrackSegment&) {
        GameObject* blocker = GameObject::Create("Blocker", &root.transform());
        blocker->SetLayer(9);
        blocker->transform().SetLocalPosition(Vector3(0.0f, 0.0f, 7.5f));
        // Lanes are one unit apart, so a width of 0.8 blocks the middle one and leaves its
        // neighbours free.
        blocker->AddComponent<BoxCollider>()->SetSize(Vector3(0.8f, 1.0f, 3.0f));
    };
    BeginRun(3);
    Frames(2);
    ASSERT_GE(track->segments().size(), 3u);
    for (size_t s = 0; s < 2; ++s)
        EXPECT_EQ(track->segments()[s]->collectibleTransform->childCount(), 0) << "the first two segments are safe";
    TrackSegment& filled = *track->segments()[2];
    Transform& coins = *filled.collectibleTransform;
    // Positions 0, 1.5 and so on up to 19.5 make fourteen.
    EXPECT_EQ(coins.childCount(), 14) << "one coin every 1.5 units of 20";
    int previousLane = -1;
    for (int i = 0; i < coins.childCount(); ++i)
    {
        Vector3 local = filled.transform().InverseTransformPoint(coins.GetChild(i)->position());
        local.x *= filled.transform().localScale().x; // undo the mirror
        // Local x of -1, 0 or 1 becomes lane 0, 1 or 2.
        int lane = static_cast<int>(std::lround(local.x)) + 1;
        if (local.z > 5.5f && local.z < 9.5f)
        {
            EXPECT_NE(lane, 1) << "coin at z " << local.z << " sits on the blocker";
        }
        if (previousLane >= 0 && lane != previousLane)
        {
            // The step wraps round: from the blocked lane 1 a line goes to 2, and from 2 to 0.
            EXPECT_EQ(lane, (previousLane + 1) % 3) << "lines step to the next lane on the right";
        }
        previousLane = lane;
    }
}

namespace
{
struct TestPowerup : Consumable
{
    ConsumableType GetConsumableType() const override { return ConsumableType::COIN_MAG; }
    std::string GetConsumableName() const override { return "Test"; }
    int GetPrice() const override { return 1; }
    int GetPremiumCost() const override { return 0; }
};
} // namespace

TEST_F(TrackRun, LongWaitsMakeThePowerupAndPremiumChancesCertainOncePerSegment)
{
    AssetLoader::Get().Register("TestPowerup", {}, [] {
        GameObject* root = GameObject::Create("TestPowerup");
        root->SetLayer(10);
        root->AddComponent<TestPowerup>();
        return root;
    });
    ConsumableDatabase database;
    database.consumbales = {AssetLoader::Get().GetTemplate("TestPowerup")->GetComponent<Consumable>()};
    // The track is given the address of a local, so the database has to outlive both runs below.
    track->consumableDatabase = &database;

    struct Case
    {
        float sincePowerup, sincePremium;
        const char* first;
    };
    // Each case makes one wait long and the other zero, so only the named object is certain to
    // appear.
    for (const Case& c : {Case{2000.0f, 0.0f, "TestPowerup"}, Case{0.0f, 20000.0f, "Gem"}})
    {
        track->SetPowerupTimers(c.sincePowerup, c.sincePremium);
        BeginRun(5);
        Frames(4);
        ASSERT_GE(track->segments().size(), 3u);
        TrackSegment& filled = *track->segments()[2];
        int special = 0;
        // Powerups and gems are direct children of the segment, while coins hang under
        // collectibleTransform, so the two counts do not mix.
        for (Transform* child : filled.transform().children())
            special += child->gameObject().name == c.first ? 1 : 0;
        EXPECT_EQ(special, 1) << c.first << ": chance 1 places one, then falls to 0 for the segment";
        // The special object takes one of the fourteen coin positions, leaving 13.
        EXPECT_EQ(filled.collectibleTransform->childCount(), 13) << "coins fill the other positions";
        // The run is ended and given a frame before the next case sets its timers and begins
        // again.
        track->End();
        Frames(1);
    }
}
