/*
 * Checks how barricades, patrols and missiles place themselves and move on a live track. The
 * fixture registers obstacle templates built in code, runs a template's spawn coroutine on one
 * segment, collects the instances by name and turns their positions back into lanes. A run has to
 * be begun before anything is spawned, since the spawn needs the track's segments. Time advances
 * only through Frames, so waits and sweeps are counted in frames of 1/30 s.
 */
#include "platform/core/Random.h"
#include "track/Obstacle.h"
#include "track/PatrollingObstacle.h"
#include "track/RunFixture.h"

using namespace platform;
using namespace game;

namespace
{
class Obstacles : public RunFixture
{
protected:
    void SetUp() override
    {
        // The base set-up goes first: it runs the static reset and creates the track and host that
        // the helpers below use.
        RunFixture::SetUp();
        AssetLoader& loader = AssetLoader::Get();
        loader.Register("Barricade", {}, [] {
            // The object is named like its key because Spawn finds instances by comparing names
            // with the key.
            GameObject* root = GameObject::Create("Barricade");
            root->SetLayer(9);
            root->AddComponent<BoxCollider>()->SetTrigger(true);
            root->AddComponent<SimpleBarricade>();
            return root;
        });
        loader.Register("Patrol", {}, [] {
            GameObject* root = GameObject::Create("Patrol");
            root->SetLayer(9);
            auto* patrol = root->AddComponent<PatrollingObstacle>();
            // Equal bounds take the chance out of the sweep time, so speed and turning points can
            // be checked exactly.
            patrol->minTime = 4.0f;
            patrol->maxTime = 4.0f;
            return root;
        });
        loader.Register("Missile", {}, [] {
            GameObject* root = GameObject::Create("Missile");
            root->SetLayer(9);
            root->AddComponent<Missile>();
            return root;
        });
    }

    // Runs an obstacle template's Spawn on a segment and waits for its instances.
    std::vector<GameObject*> Spawn(const char* key, TrackSegment& segment, float t)
    {
        // The template only supplies the Obstacle component; host carries the coroutine, and the
        // instances end up under the segment's objectRoot.
        Obstacle* obstacle = AssetLoader::Get().GetTemplate(key)->GetComponent<Obstacle>();
        host->StartCoroutine(obstacle->Spawn(&segment, t));
        Frames(3);
        std::vector<GameObject*> made;
        // A second call with the same key on the same segment would also return the earlier
        // instances still there.
        for (Transform* child : segment.objectRoot->children())
            if (child->gameObject().name == key)
                made.push_back(&child->gameObject());
        return made;
    }

    // The lane (-1, 0, 1) an instance stands in, measured from the path point it was placed at.
    int LaneOf(GameObject& object, TrackSegment& segment, float t = 0.5f)
    {
        Vector3 point;
        Quaternion rotation;
        segment.GetPointAt(t, point, rotation);
        // Projecting on the path's own right axis keeps the result independent of the track's
        // heading. With a laneOffset of 1, a sideways distance of -0.98 rounds to lane -1. The t
        // passed in must be the one used for the spawn.
        float sideways = glm::dot(object.transform().position() - point, rotation * Axis::right);
        return static_cast<int>(std::lround(sideways / track->laneOffset));
    }
};
} // namespace

TEST_F(Obstacles, TwoBarricadesStandInNeighbouringLanesWrappingFromRightToLeft)
{
    BeginRun();
    Frames(2);
    TrackSegment& segment = *track->segments()[3];
    // Find a seed whose draws are count 2 and start lane 1.
    uint32_t seed = 0;
    // The two draws copy the order and ranges the barricade is expected to use, count first and
    // then lane; if its draws change, this search must change too.
    for (;; ++seed)
    {
        Random::InitState(seed);
        int count = Random::Range(1, 3);
        int lane = Random::Range(-1, 2);
        if (count == 2 && lane == 1)
            break;
    }
    // The search has used up the draws of this seed, so it is set again; nothing may draw between
    // here and the spawn.
    Random::InitState(seed);
    std::vector<GameObject*> made = Spawn("Barricade", segment, 0.5f);
    ASSERT_EQ(made.size(), 2u);
    std::vector<int> lanes = {LaneOf(*made[0], segment), LaneOf(*made[1], segment)};
    // The second barricade goes one lane to the right of the first: 1 + 1 is off the track and
    // wraps to -1.
    EXPECT_EQ(lanes, (std::vector<int>{1, -1}));
}

TEST_F(Obstacles, TheTutorialsFirstBarricadeIsOneInTheCentre)
{
    AssetLoader::Get().Register("TutorialTheme", {}, [] {
        GameObject* root = GameObject::Create("TutorialTheme");
        auto* theme = root->AddComponent<ThemeData>();
        theme->themeName = "Tutorial";
        theme->zones = {ThemeZone{100, {"Straight"}}};
        return root;
    });
    // The theme has no label and reaches the track through this field, which has to be set before
    // the run begins.
    track->tutorialThemeData = AssetLoader::Get().GetTemplate("TutorialTheme");
    track->SetTutorial(true);
    BeginRun();
    Frames(2);
    TrackSegment& current = *track->currentSegment();
    std::vector<GameObject*> first = Spawn("Barricade", current, 0.5f);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(LaneOf(*first[0], current), 0);
    EXPECT_FALSE(track->firstObstacle);
}

TEST_F(Obstacles, APatrolSweepsAcrossTheLanesFromTheRightAndBackInItsTime)
{
    // On a track that heads straight on and on one turned by 30 degrees: the sweep stays across the lanes.
    for (float heading : {0.0f, 30.0f})
    {
        // The heading is set before BeginRun so that the segments are laid along it.
        track->transform().SetLocalRotation(Euler(0.0f, heading, 0.0f));
        BeginRun();
        Frames(2);
        TrackSegment& segment = *track->segments()[3];
        std::vector<GameObject*> made = Spawn("Patrol", segment, 0.5f);
        ASSERT_EQ(made.size(), 1u);
        auto* patrol = made[0]->GetComponent<PatrollingObstacle>();
        // There and back is four lane offsets, covered in the 4 s fixed by the template.
        EXPECT_FLOAT_EQ(patrol->sweepSpeed(), 1.0f) << "two lane widths there and back in 4 s";
        Vector3 point;
        Quaternion rotation;
        segment.GetPointAt(0.5f, point, rotation);
        auto offset = [&] { return made[0]->transform().position() - point; };
        float low = 1e9f, high = -1e9f;
        int lowFrame = 0, highFrame = 0;
        // 180 frames are 6 s, one and a half sweeps of 120 frames, so both extremes are met
        // wherever the patrol starts.
        for (int frame = 0; frame < 180; ++frame)
        {
            Frames(1);
            float x = glm::dot(offset(), rotation * Axis::right);
            // Any movement along the path would show here, for instance a sweep along the world's
            // x axis on the turned track.
            EXPECT_NEAR(glm::dot(offset(), rotation * Axis::forward), 0.0f, 0.02f) << "heading " << heading;
            if (x < low)
                low = x, lowFrame = frame;
            if (x > high)
                high = x, highFrame = frame;
        }
        EXPECT_NEAR(high, track->laneOffset, 0.05f) << "the right lane, heading " << heading;
        EXPECT_NEAR(low, -track->laneOffset, 0.05f) << "the left lane, heading " << heading;
        // Half a sweep is 60 frames; the remainder folds extremes found in different sweeps, so
        // 179 frames apart counts as 59.
        EXPECT_NEAR(std::abs(lowFrame - highFrame) % 120, 60, 2) << "two seconds from one side to the other";
        patrol->Impacted();
        Vector3 stopped = made[0]->transform().position();
        Frames(30);
        EXPECT_EQ(made[0]->transform().position(), stopped);
        // Both headings share one track, so this run is ended and given a frame before the next
        // begins.
        track->End();
        Frames(1);
    }
}

TEST_F(Obstacles, AMissileFacesTheRunnerAndLaunchesFromTheSegmentBeforeIt)
{
    // The runner must really be moving here, because the missile's launch depends on segments
    // being passed.
    StartRunning();
    TrackSegment& third = *track->segments()[2];
    std::vector<GameObject*> made = Spawn("Missile", third, 0.5f);
    ASSERT_EQ(made.size(), 1u);
    auto* missile = made[0]->GetComponent<Missile>();
    EXPECT_TRUE(missile->ready());
    // A dot product below -0.99 allows about 8 degrees away from exactly opposite.
    EXPECT_LT(glm::dot(made[0]->transform().forward(), third.transform().forward()), -0.99f) << "it faces back";
    Ref<TrackSegment> own = &third;
    // The segment starts at index 2 and moves to index 1 as the run advances; until then the
    // missile must stay still.
    while (track->segments()[1].Get() != own.Get())
    {
        EXPECT_FALSE(missile->isMoving());
        Frames(1);
    }
    // One more frame lets the missile react to the change of segment.
    Frames(1);
    EXPECT_TRUE(missile->isMoving());
    Vector3 before = made[0]->transform().position();
    track->StopMove();
    Frames(10);
    EXPECT_EQ(made[0]->transform().position(), before) << "it waits while the run stands";
}
