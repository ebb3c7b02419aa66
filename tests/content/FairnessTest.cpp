// Every stretch of track the game builds can be passed at top speed: segments come from the real
// content through the real track manager, and a planner looks for a way through their obstacles with
// the runner's lane changes, jumps and slides.
#include "bot/RunPlanner.h"
#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "content/Content.h"
#include "content/RunTuning.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "progress/PlayerData.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "track/PatrollingObstacle.h"
#include "track/TrackManager.h"
#include "track/TrackSegment.h"

#include <array>
#include <cmath>
#include <sstream>

using namespace platform;
using namespace game;

namespace
{
// One obstacle in the runner's terms: where along the track it stands, which lanes, how high.
struct Blocker
{
    float from = 0.0f, to = 0.0f; // along the track, world units
    std::array<bool, 3> lanes{};
    float bottom = 0.0f, top = 0.0f;
    std::string name;
    bool moving = false; // a missile, met where it will have rolled to
};

constexpr float k_HalfWidth = 0.3f; // half the runner's box across the track

class Fairness : public EngineFixture
{
protected:
    TempDir dir;

    TrackManager* track = nullptr;

    // The real content and a runner, built once: every seed then begins a fresh run on them.
    void SetUp() override
    {
        EngineFixture::SetUp();
        Application::SetPersistentDataPath(dir.path());
        Options options;
        options.headless = true;
        RegisterContent(options);
        PlayerData::Create();
        Frames(2);
        GameObject* slot = GameObject::Create("CharacterSlot");
        auto* controller = slot->AddComponent<CharacterInputController>();
        GameObject* body = GameObject::Create("CharacterCollider", &slot->transform());
        body->AddComponent<BoxCollider>()->SetSize(RunTuning::runnerBox);
        auto* collider = body->AddComponent<CharacterCollider>();
        collider->controller = controller;
        controller->characterCollider = collider;
        slot->SetActive(false);
        GameObject* trackObject = GameObject::Create("TrackManager");
        track = trackObject->AddComponent<TrackManager>();
        track->characterController = controller;
        track->laneOffset = RunTuning::laneOffset;
        trackObject->SetActive(false);
    }

    // The runner's track of `count` segments for a seed, with their obstacles, as blockers in order.
    std::vector<Blocker> BuildTrack(uint32_t seed, const std::string& theme, int count, float& length)
    {
        if (track->isLoaded)
            track->End();
        PlayerData& data = *PlayerData::instance();
        data.themes = {theme};
        data.usedTheme = 0;
        track->SetTrackSeed(static_cast<int>(seed));
        auto* host = GameObject::Create("Host")->AddComponent<EngineFixtureHost>();
        host->StartCoroutine(track->Begin());
        Frames(3);
        for (int i = 0; i < count - TrackManager::k_DesiredSegmentCount; ++i)
            track->StartCoroutine(track->SpawnNewSegment());
        Frames(6);
        Destroy(&host->gameObject());

        std::vector<Blocker> blockers;
        std::vector<BoxCollider*> boxes;
        float start = 0.0f;
        float previousStart = 0.0f; // where the runner is when a missile of this segment sets off
        std::vector<PathSample> path;
        for (const Ref<TrackSegment>& ref : track->segments())
        {
            TrackSegment& segment = *ref;
            boxes.clear();
            segment.gameObject().GetComponentsInChildren(boxes, false);
            path.clear();
            for (float along = 0.0f; along <= segment.worldLength(); along += 0.1f)
            {
                PathSample sample{along};
                segment.GetPointAtInWorldUnit(along, sample.point, sample.rotation);
                path.push_back(sample);
            }
            for (BoxCollider* box : boxes)
                if (box->gameObject().layer() == 9 && box->isActiveAndEnabled())
                    blockers.push_back(Measure(path, *box, start, previousStart));
            previousStart = start;
            start += segment.worldLength();
        }
        length = start;
        std::sort(blockers.begin(), blockers.end(), [](const Blocker& a, const Blocker& b) { return a.from < b.from; });
        return blockers;
    }

    struct EngineFixtureHost : Behaviour
    {
    };

    struct PathSample
    {
        float along = 0.0f;
        Vector3 point{0.0f};
        Quaternion rotation = IdentityRotation();
    };

    // A box's extent measured against the nearest stretch of its segment's path. A missile sets off
    // towards the runner once the runner enters the segment before its own (at launchAt), so it is
    // met where the runner, closing in at their two speeds, would meet it; its extent shrinks the same
    // way, which with the runner's own depth added in full errs on the strict side.
    static Blocker Measure(const std::vector<PathSample>& path, BoxCollider& box, float segmentStart, float launchAt)
    {
        Blocker blocker;
        blocker.name = box.gameObject().name;
        const Transform& t = box.transform();
        Vector3 centre = t.TransformPoint(box.center());
        float best = 1e9f, along = 0.0f;
        Vector3 point(0.0f);
        Quaternion rotation = IdentityRotation();
        for (const PathSample& sample : path)
        {
            float d = glm::distance(sample.point, centre);
            if (d < best)
                best = d, along = sample.along, point = sample.point, rotation = sample.rotation;
        }
        Vector3 right = rotation * Axis::right, up = rotation * Axis::up, forward = rotation * Axis::forward;
        Vector3 low(1e9f), high(-1e9f);
        for (int corner = 0; corner < 8; ++corner)
        {
            Vector3 local = box.center() + 0.5f * box.size() *
                                             Vector3(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f);
            Vector3 d = t.TransformPoint(local) - point;
            Vector3 p(glm::dot(d, right), glm::dot(d, up), glm::dot(d, forward));
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        blocker.from = segmentStart + along + low.z;
        blocker.to = segmentStart + along + high.z;
        if (box.gameObject().GetComponentInParent<Missile>())
        {
            blocker.moving = true;
            float closing = RunTuning::maxSpeed / (RunTuning::maxSpeed + Missile::k_Speed);
            blocker.from = launchAt + (blocker.from - launchAt) * closing;
            blocker.to = launchAt + (blocker.to - launchAt) * closing;
        }
        blocker.bottom = low.y;
        blocker.top = high.y;
        // A patrol sweeps across every lane.
        bool patrols = box.gameObject().GetComponentInParent<PatrollingObstacle>() != nullptr;
        for (int lane = 0; lane < 3; ++lane)
        {
            float c = static_cast<float>(lane - 1) * RunTuning::laneOffset;
            blocker.lanes[static_cast<size_t>(lane)] = patrols || (high.x > c - k_HalfWidth && low.x < c + k_HalfWidth);
        }
        return blocker;
    }

    // Looks for a way from the start to the end of the track at top speed, with the content's runner.
    // Returns the distance where every way ends, or a negative value when the runner gets through.
    static float FindWayThrough(const std::vector<Blocker>& blockers, float length)
    {
        RunPlanner::Runner runner;
        runner.height = RunTuning::runnerBox.y;
        runner.halfDepth = RunTuning::runnerBox.z * 0.5f;
        runner.jumpSpan = RunTuning::jumpLength * 2.0f; // top speed doubles the lengths
        runner.jumpHeight = RunTuning::jumpHeight;
        runner.slideSpan = RunTuning::slideLength * 2.0f;
        runner.laneChange = RunTuning::laneOffset / RunTuning::laneChangeSpeed * RunTuning::maxSpeed;
        // A player's next swipe after landing takes at least a frame.
        runner.reaction = RunTuning::maxSpeed / 30.0f;
        std::vector<RunPlanner::Obstacle> obstacles;
        for (const Blocker& b : blockers)
            obstacles.push_back({b.from, b.to, b.lanes, b.bottom, b.top});
        RunPlanner planner(runner);
        return planner.FindWayThrough(obstacles, length, RunPlanner::State{});
    }
};
} // namespace

TEST_F(Fairness, ThePlannerFindsDeadEndsAndWaysThrough)
{
    auto wall = [](float at, float bottom, float top) {
        Blocker b;
        b.from = at;
        b.to = at + 0.3f;
        b.lanes = {true, true, true};
        b.bottom = bottom;
        b.top = top;
        return b;
    };
    struct Case
    {
        const char* what;
        std::vector<Blocker> blockers;
        bool passable;
    };
    Blocker barricade = wall(30.0f, 0.0f, 0.5f);
    barricade.lanes = {false, true, false};
    const Case cases[] = {
        {"a low wall to jump", {wall(30.0f, 0.0f, 0.44f)}, true},
        {"a high bar to slide under", {wall(30.0f, 0.85f, 2.2f)}, true},
        {"a wall across every lane", {wall(30.0f, 0.0f, 2.2f)}, false},
        {"a high bar right after a low wall", {wall(30.0f, 0.0f, 0.44f), wall(31.0f, 0.85f, 2.2f)}, false},
        {"a barricade in the middle lane", {barricade}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindWayThrough(c.blockers, 60.0f) < 0.0f, c.passable) << c.what;
}

TEST_F(Fairness, TenThousandSegmentsCanAllBePassedAtTopSpeed)
{
#if defined(FISHBONE_SANITIZED)
    // The sanitizer build checks the path's memory safety on a sample; the full count runs optimised.
    constexpr int k_Seeds = 4;
#else
    constexpr int k_Seeds = 40;
#endif
    constexpr int k_SegmentsPerSeed = 250;
    int segments = 0;
    int missiles = 0;
    for (uint32_t seed = 1; seed <= k_Seeds; ++seed)
    {
        std::string theme = seed % 2 ? "Day" : "Night";
        float length = 0.0f;
        std::vector<Blocker> blockers = BuildTrack(seed, theme, k_SegmentsPerSeed, length);
        segments += k_SegmentsPerSeed;
        ASSERT_GT(length, 1000.0f) << "seed " << seed;
        ASSERT_GT(blockers.size(), 100u) << "seed " << seed << ": the track carries its obstacles";
        missiles += static_cast<int>(std::count_if(blockers.begin(), blockers.end(), [](const Blocker& b) { return b.moving; }));
        float stuck = FindWayThrough(blockers, length);
        if (stuck >= 0.0f)
        {
            std::ostringstream near;
            for (const Blocker& b : blockers)
                if (b.to > stuck - 12.0f && b.from < stuck + 3.0f)
                    near << "\n  " << b.name << " " << b.from << ".." << b.to << " lanes " << b.lanes[0] << b.lanes[1]
                         << b.lanes[2] << " height " << b.bottom << ".." << b.top;
            ADD_FAILURE() << "seed " << seed << " (" << theme << "): no way past " << stuck << " units" << near.str();
        }
    }
    EXPECT_EQ(segments, k_Seeds * k_SegmentsPerSeed);
    EXPECT_GT(missiles, 0) << "the tracks carry missiles, met on the move";
}
