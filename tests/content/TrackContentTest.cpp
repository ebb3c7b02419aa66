/*
 * Checks the run's track content as the game gets it: templates are fetched from the asset loader
 * by key, instantiated, and then measured, animated or compared. Theme data leads to zones, zones
 * to segment keys, and segments to the obstacles they may hold, so several tests walk that chain
 * instead of naming every asset. The tests on building models ahead swap in a recording backend
 * and a fresh in-memory profile, then let frames pass for the warm-up to work. The last test needs
 * no engine and builds its meshes directly from the sheets.
 */
#include "content/track/ObstacleContent.h"
#include "content/track/PickupContent.h"
#include "content/track/SegmentFactory.h"
#include "content/track/TrackPalette.h"
#include "content/track/ThemeContent.h"
#include "content/track/TrackContent.h"
#include "game_flow/CoroutineHandler.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ClipAnimation.h"
#include "platform/assets/AssetLoader.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/render/IconAtlas.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/scenes/SceneManager.h"
#include "progress/MemoryFileSystem.h"
#include "progress/PlayerData.h"
#include "support/EngineFixture.h"
#include "track/Coin.h"
#include "track/Obstacle.h"
#include "track/PatrollingObstacle.h"
#include "track/ThemeData.h"
#include "track/ThemeDatabase.h"
#include "track/TrackSegment.h"

#include <algorithm>
#include <cmath>
#include <set>

using namespace platform;
using namespace game;

namespace
{
// Written out as plain numbers, not read from the content being tested, so a template that ends up
// on another layer fails.
constexpr int k_CoinsLayer = 8;
constexpr int k_ObstacleLayer = 9;

// Registers the track content for every test and holds the lookups they share.
class TrackContent : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        RegisterTrackContent();
    }

    // Starts the loading coroutine and gives it three frames to finish. If there is no dictionary
    // an empty map comes back, so a caller fails on its size check and not on a null pointer. The
    // map is a copy, but its pointers still lead to the database's own themes.
    static std::map<std::string, ThemeData*> LoadThemes()
    {
        CoroutineHandler::StartStaticCoroutine(ThemeDatabase::LoadDatabase());
        Frames(3);
        EXPECT_TRUE(ThemeDatabase::loaded());
        return ThemeDatabase::dictionnary() ? *ThemeDatabase::dictionnary() : std::map<std::string, ThemeData*>{};
    }

    // Reads the theme templates by label, so the database need not be loaded first. A key listed
    // in several zones appears once, and the set hands the keys out in sorted order, not in track
    // order.
    static std::set<std::string> SegmentKeys()
    {
        std::set<std::string> keys;
        for (const std::string& key : AssetLoader::Get().KeysWithLabel("themeData"))
            for (const ThemeZone& zone : AssetLoader::Get().GetTemplate(key)->GetComponent<ThemeData>()->zones)
                keys.insert(zone.prefabList.begin(), zone.prefabList.end());
        return keys;
    }

    // The obstacle's trigger box in its own space, which the runner's boxes are tested against.
    static const BoxCollider* TriggerBox(const GameObject& obstacle)
    {
        const BoxCollider* box = obstacle.GetComponent<BoxCollider>();
        return box && box->isTrigger() ? box : nullptr;
    }
};

// Touching counts, as in the engine's contacts.
bool Overlaps(Vector3 centerA, Vector3 sizeA, Vector3 centerB, Vector3 sizeB)
{
    // Two boxes are apart as soon as one axis separates their centres by more than half their
    // summed sizes. A runner 1.2 tall centred at 1.8 and a box 0.5 tall centred at 0.25 are 1.55
    // apart in height against a limit of 0.85, so they do not overlap.
    for (int axis = 0; axis < 3; ++axis)
        if (std::abs(centerA[axis] - centerB[axis]) > (sizeA[axis] + sizeB[axis]) * 0.5f)
            return false;
    return true;
}

// A failed ASSERT returns from this helper only: the remaining checks on this pickup are skipped,
// while the calling test goes on with the next one. The text passed in tells the two pickups apart
// in the failure output.
void ExpectPickup(const GameObject* pickup, bool premium, const std::string& what)
{
    ASSERT_NE(pickup, nullptr) << what;
    EXPECT_EQ(pickup->layer(), k_CoinsLayer) << what;
    const Coin* coin = pickup->GetComponent<Coin>();
    ASSERT_NE(coin, nullptr) << what;
    EXPECT_EQ(coin->isPremium, premium) << what;
    const SphereCollider* sphere = pickup->GetComponent<SphereCollider>();
    ASSERT_NE(sphere, nullptr) << what;
    EXPECT_TRUE(sphere->isTrigger()) << what;
    // Within reach of a running runner (0 to 1.2 high), not only of a jumping one.
    EXPECT_LT(sphere->center().y - sphere->radius(), 1.2f) << what;
}
} // namespace

TEST_F(TrackContent, BothThemesLoadByLabelWithEverythingARunNeeds)
{
    std::map<std::string, ThemeData*> themes = LoadThemes();
    ASSERT_EQ(themes.size(), 2u);
    ASSERT_TRUE(themes.count("Day"));
    ASSERT_TRUE(themes.count("Night"));
    EXPECT_EQ(themes["Day"]->cost, 0) << "owned from the start";
    EXPECT_GT(themes["Night"]->cost + themes["Night"]->premiumCost, 0) << "sold in the shop";
    // A difference in the red channel is enough to show that the two fog colours are not the same.
    EXPECT_NE(themes["Day"]->fogColor.r, themes["Night"]->fogColor.r);

    // Built once for both themes and at a small size, since only the presence of each icon's name
    // is looked up.
    IconAtlas icons;
    icons.Build(16);
    for (const auto& [name, theme] : themes)
    {
        SCOPED_TRACE(name);
        ASSERT_EQ(theme->zones.size(), 3u);
        // Gathered over all three zones, so a template reused in a second zone counts once towards
        // the twelve.
        std::set<std::string> distinct;
        for (const ThemeZone& zone : theme->zones)
        {
            EXPECT_GT(zone.length, 0);
            EXPECT_GE(zone.prefabList.size(), 2u) << "a zone of one template would repeat it";
            for (const std::string& key : zone.prefabList)
            {
                GameObject* segment = AssetLoader::Get().GetTemplate(key);
                ASSERT_NE(segment, nullptr) << key;
                EXPECT_NE(segment->GetComponent<TrackSegment>(), nullptr) << key;
                distinct.insert(key);
            }
        }
        EXPECT_GE(distinct.size(), 12u);

        ExpectPickup(theme->collectiblePrefab.Get(), false, "coin");
        ExpectPickup(theme->premiumCollectible.Get(), true, "premium");
        EXPECT_TRUE(AssetLoader::Get().HasKey(theme->premiumCollectible->name)) << "instantiated by its name";
        EXPECT_GE(theme->cloudPrefabs.size(), 2u);
        for (const Ref<GameObject>& cloud : theme->cloudPrefabs)
            EXPECT_NE(cloud.Get(), nullptr);
        EXPECT_GT(theme->cloudNumber, 0);
        ASSERT_TRUE(theme->skyMesh && theme->UIGroundMesh);
        EXPECT_TRUE(theme->skyMesh->IsValid() && theme->skyMesh->TriangleCount() > 0);
        EXPECT_TRUE(theme->UIGroundMesh->IsValid() && theme->UIGroundMesh->TriangleCount() > 0);
        EXPECT_NE(icons.Find(theme->themeIcon), nullptr) << theme->themeIcon;
    }
    // Each theme keeps its own recoloured set.
    std::set<std::string> day, night;
    for (const ThemeZone& zone : themes["Day"]->zones)
        day.insert(zone.prefabList.begin(), zone.prefabList.end());
    for (const ThemeZone& zone : themes["Night"]->zones)
        for (const std::string& key : zone.prefabList)
            EXPECT_FALSE(day.count(key)) << key;
}

TEST_F(TrackContent, EverySegmentHasAStraightCentredPathThatChainsAndValidObstacles)
{
    std::set<std::string> keys = SegmentKeys();
    // Two themes of at least twelve templates each, with none in common, make at least 24.
    ASSERT_GE(keys.size(), 24u);
    for (const std::string& key : keys)
    {
        SCOPED_TRACE(key);
        GameObject* original = AssetLoader::Get().GetTemplate(key);
        const TrackSegment* segment = original->GetComponent<TrackSegment>();
        ASSERT_NE(segment->pathParent.Get(), nullptr);
        const Transform& path = *segment->pathParent;
        ASSERT_GE(path.childCount(), 2);
        // With the path's parent at no offset, the points' x and y below are also their offsets
        // from whatever the parent hangs on.
        EXPECT_EQ(path.localPosition(), Vector3(0.0f));
        float previousYaw = 0.0f;
        // Remembers whether any point of the path turns, for the obstacle check at the end of the
        // loop.
        bool bends = false;
        for (int i = 0; i < path.childCount(); ++i)
        {
            const Transform& point = *path.GetChild(i);
            EXPECT_EQ(point.localPosition().x, 0.0f) << "point " << i;
            EXPECT_EQ(point.localPosition().y, 0.0f) << "point " << i;
            // Turning only about the vertical axis, a few degrees at a time, from a straight entry to a
            // straight exit: otherwise the bends would add up and the track wander off its z course.
            Quaternion q = point.localRotation();
            // A turn about the y axis alone has no x or z part. The yaw worked out below is exact
            // only under that condition.
            EXPECT_NEAR(q.x, 0.0f, 1e-6f);
            EXPECT_NEAR(q.z, 0.0f, 1e-6f);
            // For a turn about y, q.y is the sine and q.w the cosine of half the angle, so twice
            // their atan2 gives the whole: 0.01745 and 0.99985 make 1 degree, doubled to 2.
            float yaw = glm::degrees(2.0f * std::atan2(q.y, q.w));
            if (i == 0 || i == path.childCount() - 1)
            {
                EXPECT_NEAR(yaw, 0.0f, 1e-4f) << "point " << i;
            }
            // The previous yaw starts at 0, so the first point is held against a straight entry.
            // From there a yaw of 6 degrees takes at least two steps to reach, and as many to undo
            // before the exit.
            EXPECT_LE(std::abs(yaw - previousYaw), 3.0f) << "point " << i;
            previousYaw = yaw;
            bends |= std::abs(yaw) > 1e-4f;
        }

        // Measured as the track measures it, on an instance.
        GameObject* instance = GameObject::Instantiate(*original);
        const TrackSegment* placed = instance->GetComponent<TrackSegment>();
        // The small slack on both limits absorbs the rounding in a length summed up from floats.
        EXPECT_GE(placed->worldLength(), 15.0f - 1e-3f);
        EXPECT_LE(placed->worldLength(), 30.0f + 1e-3f);

        EXPECT_FALSE(segment->obstaclePositions.empty());
        EXPECT_FALSE(segment->possibleObstacles.empty());
        // Sorted in a copy, because the gap check compares neighbours while the template's own
        // list may be in any order and is left as it is.
        std::vector<float> positions(segment->obstaclePositions.begin(), segment->obstaclePositions.end());
        std::sort(positions.begin(), positions.end());
        for (size_t i = 0; i < positions.size(); ++i)
        {
            EXPECT_GE(positions[i], 0.0f);
            EXPECT_LE(positions[i], 1.0f);
            if (i > 0)
            {
                // Positions are fractions of the segment's length, so the same pair can pass on a
                // long segment and fail on a short one: 0.2 and 0.5 lie 9 units apart on a length
                // of 30, but only 4.5 on 15.
                EXPECT_GE((positions[i] - positions[i - 1]) * placed->worldLength(), 6.0f) << "room to react";
            }
        }
        for (const std::string& obstacleKey : segment->possibleObstacles)
        {
            GameObject* obstacle = AssetLoader::Get().GetTemplate(obstacleKey);
            ASSERT_NE(obstacle, nullptr) << obstacleKey;
            EXPECT_EQ(std::string_view(obstacle->name), obstacleKey) << "instantiated by its name";
            EXPECT_NE(obstacle->GetComponent<Obstacle>(), nullptr) << obstacleKey;
            EXPECT_EQ(obstacle->layer(), k_ObstacleLayer) << obstacleKey;
            EXPECT_NE(TriggerBox(*obstacle), nullptr) << obstacleKey;
            // A missile rolls straight ahead from where it stands: on a bend it would cut across the lanes.
            EXPECT_FALSE(bends && obstacle->GetComponent<Missile>()) << obstacleKey << " on a bend";
        }
    }
}

// No physics step runs here. Each obstacle stays at its own origin and the runner's box is posed
// around it: running, sliding and at the top of a jump in the same lane, then running in the lane
// to either side.
TEST_F(TrackContent, EveryObstacleStopsTheRunnerUnlessDodgedTheWayItIsMeantToBe)
{
    // The runner's box: 0.6 wide and deep, 1.2 tall from the ground, 0.6 while sliding, its bottom
    // at 1.2 at the top of a jump.
    const Vector3 runner(0.6f, 1.2f, 0.6f), sliding(0.6f, 0.6f, 0.6f);
    // These are box centres, so each is the box's bottom plus half its height: 0 + 0.6 when
    // running, 0 + 0.3 when sliding and 1.2 + 0.6 = 1.8 at the top of a jump.
    const Vector3 running = Vector3(0.0f, 0.6f, 0.0f), slide = Vector3(0.0f, 0.3f, 0.0f), apex = Vector3(0.0f, 1.8f, 0.0f);
    struct Case
    {
        const std::string& key;
        bool allLanes;
        bool jumpable;
        bool slidable;
    };
    // The flags are compared for equality, so an obstacle that can be dodged in a way not marked
    // here fails just like one that cannot be dodged in the way that is marked.
    const Case cases[] = {
        {ObstacleKeys::k_Barricade, false, true, false},
        {ObstacleKeys::k_LowBarrier, true, true, false},
        {ObstacleKeys::k_HighBar, true, false, true},
        {ObstacleKeys::k_PatrolDog, false, true, false},
        {ObstacleKeys::k_FishTin, false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        GameObject* obstacle = AssetLoader::Get().GetTemplate(c.key);
        ASSERT_NE(obstacle, nullptr);
        const BoxCollider* box = TriggerBox(*obstacle);
        ASSERT_NE(box, nullptr);
        float bottom = box->center().y - box->size().y * 0.5f, top = box->center().y + box->size().y * 0.5f;
        EXPECT_TRUE(Overlaps(running, runner, box->center(), box->size())) << "hits a runner who does nothing";
        EXPECT_EQ(!Overlaps(apex, runner, box->center(), box->size()), c.jumpable);
        EXPECT_EQ(!Overlaps(slide, sliding, box->center(), box->size()), c.slidable);
        if (c.jumpable)
        {
            // At the top of a jump the runner's bottom is at 1.2, so a box ending at 0.5 leaves
            // 0.7 to spare and the jump need not be timed to its very peak.
            EXPECT_LE(top, 0.5f);
        }
        if (c.slidable)
        {
            // A sliding runner is 0.6 tall, which leaves 0.2 under the bar. At the top of a jump
            // the runner spans 1.2 to 2.4, so a bar reaching 2.0 still stops it.
            EXPECT_GE(bottom, 0.8f);
            EXPECT_GE(top, 2.0f);
        }
        // An all-lane obstacle reaches the runner in every lane; any other leaves the lanes beside free.
        for (float side : {-1.0f, 1.0f})
            EXPECT_EQ(Overlaps(running + Vector3(side, 0.0f, 0.0f), runner, box->center(), box->size()), c.allLanes);
        // A runner one lane over, 1.0 away, would be touched from a width of 1.4 on, as (0.6 +
        // 1.4) / 2 = 1.0. The tighter 0.9 keeps the barricade within its own lane.
        if (c.key == ObstacleKeys::k_Barricade)
        {
            EXPECT_LE(box->size().x, 0.9f + 1e-4f);
        }
    }
}

TEST_F(TrackContent, ObstaclesCarryTheirAnimatorsSoundsAndImpactClips)
{
    // The patrolling dog sweeps, trots and rolls over when hit.
    GameObject* dog = GameObject::Instantiate(*AssetLoader::Get().GetTemplate(ObstacleKeys::k_PatrolDog));
    auto* patrol = dog->GetComponent<PatrollingObstacle>();
    ASSERT_TRUE(patrol && patrol->animator && patrol->impactedSound && !patrol->patrollingSound.empty());
    EXPECT_NE(dog->GetComponent<AudioSource>(), nullptr);
    EXPECT_LE(patrol->minTime, patrol->maxTime);
    // Nothing places this dog on a track, so the test calls Setup itself. The speed ratio is read
    // before any frame runs, so Setup must have set it.
    patrol->Setup();
    EXPECT_GT(patrol->animator->GetFloat("SpeedRatio"), 0.0f);
    // The animator moves between states as frames pass, so the state is read only after a few of
    // them, here and after each trigger or impact below.
    Frames(3);
    EXPECT_TRUE(patrol->animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    patrol->Impacted();
    Frames(2);
    EXPECT_TRUE(patrol->animator->GetCurrentAnimatorStateInfo(0).IsName("Dead"));

    // The tin waits, rolls on "Run" and tumbles on "Death".
    GameObject* tinObject = GameObject::Instantiate(*AssetLoader::Get().GetTemplate(ObstacleKeys::k_FishTin));
    auto* tin = tinObject->GetComponent<Missile>();
    ASSERT_TRUE(tin && tin->animator && tin->impactedSound && !tin->movingSound.empty());
    Frames(1);
    EXPECT_TRUE(tin->animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // The test sets the trigger itself, so it covers the animator's states and not the moment at
    // which a tin starts to roll.
    tin->animator->SetTrigger("Run");
    Frames(2);
    EXPECT_TRUE(tin->animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    tin->Impacted();
    Frames(2);
    EXPECT_TRUE(tin->animator->GetCurrentAnimatorStateInfo(0).IsName("Death"));

    // The static ones play their impact clip and sound.
    for (const std::string& key : {ObstacleKeys::k_Barricade, ObstacleKeys::k_LowBarrier, ObstacleKeys::k_HighBar})
    {
        SCOPED_TRACE(key);
        GameObject* instance = GameObject::Instantiate(*AssetLoader::Get().GetTemplate(key));
        auto* obstacle = instance->GetComponent<Obstacle>();
        auto* clip = instance->GetComponentInChildren<ClipAnimation>();
        ASSERT_TRUE(obstacle && obstacle->impactedSound && clip);
        // The frame gives a clip that would start by itself the chance to do so, which the next
        // check would catch.
        Frames(1);
        EXPECT_FALSE(clip->player.isPlaying());
        // No frame runs between the impact and the checks, so the clip has to start and the sound
        // has to be assigned within the call.
        obstacle->Impacted();
        EXPECT_TRUE(clip->player.isPlaying());
        EXPECT_EQ(instance->GetComponent<AudioSource>()->clip, obstacle->impactedSound);
    }
}

TEST_F(TrackContent, ARunThatDrawsNothingBuildsNoSegmentModels)
{
    // Each call places a new instance, because the question is which mesh a segment receives when
    // it is placed, not what happens to one already standing.
    auto instanceMesh = [] {
        GameObject* segment = GameObject::Instantiate(*AssetLoader::Get().GetTemplate("DaySuburbStraight"));
        return segment->GetComponentInChildren<MeshRenderer>()->mesh;
    };
    RenderSystem::Get().meshesWanted = false;
    Frames(60); // long enough for the warm-up to have built every model
    EXPECT_EQ(instanceMesh(), nullptr);
    RenderSystem::Get().meshesWanted = true;
    // No frame has passed since meshes were wanted again, so this mesh was built by the placing
    // itself and not by the warm-up.
    EXPECT_NE(instanceMesh(), nullptr);
}

// Takes what it is asked to prepare, as a backend with copies of its own would.
class PreparingBackend : public RenderBackend
{
public:
    // The record of one Prepare call, kept in call order. It shares ownership of the mesh, so the
    // mesh's address cannot be reused while the record exists, and comparing pointers really
    // compares meshes.
    struct Prepared
    {
        std::shared_ptr<const Mesh> mesh;
        FarForm far;
        // Noted during the call, because a mesh the backend has taken may have its arrays emptied
        // afterwards, when it is too late to look.
        bool hadArrays;
    };
    std::vector<Prepared> prepared;

    void DrawFrame(const std::vector<RenderCamera>&, const DrawList&, const RenderSettings&, const UiDrawList&) override {}
    // Returning true says that the backend now holds copies of its own. The tests then expect the
    // mesh to be marked released and its arrays to be empty.
    bool Prepare(const std::shared_ptr<const Mesh>& mesh, const FarForm& far, const Material&) override
    {
        prepared.push_back({mesh, far, mesh->IsValid() && mesh->VertexCount() > 0 && far.distant && far.distant->VertexCount() > 0});
        return true;
    }
    // Finds a mesh by identity, not by content, and gives null if it was never prepared. The
    // result points into the vector, so it must not be kept past the next Prepare, which may move
    // the records.
    const Prepared* Find(const std::shared_ptr<const Mesh>& mesh) const
    {
        auto it = std::find_if(prepared.begin(), prepared.end(), [&](const Prepared& p) { return p.mesh == mesh; });
        return it == prepared.end() ? nullptr : &*it;
    }
};

TEST_F(TrackContent, ModelsAreBuiltAheadForThemesThePlayerCanRunAndKeptByTheBackendAlone)
{
    // A new file system in memory holds no saved profile, so Create starts a new one, and the test
    // leaves nothing on disk.
    PlayerData::SetFileSystem(std::make_shared<MemoryFileSystem>());
    PlayerData::Create(); // a new profile: the Day theme, and the tutorial still to run
    PreparingBackend backend;
    RenderSystem::Get().backend = &backend;
    Frames(30); // long enough for the warm-up to have built every model it will
    // Marks the border in the list of records: entries before this index came from the warm-up,
    // later ones from the placings and frames below.
    const size_t builtAhead = backend.prepared.size();
    auto model = [](const char* key) {
        return GameObject::Instantiate(*AssetLoader::Get().GetTemplate(key))->GetComponentInChildren<MeshRenderer>();
    };
    // Searches only the records up to the border. With 20 built ahead, a mesh at index 19 counts
    // and one at index 20 was built later. The border is kept as an index because placing a
    // segment can grow the vector and make stored iterators invalid.
    auto builtBefore = [&](const MeshRenderer* renderer) {
        auto it = std::find_if(backend.prepared.begin(), backend.prepared.begin() + static_cast<std::ptrdiff_t>(builtAhead),
                               [&](const PreparingBackend::Prepared& p) { return p.mesh == renderer->mesh; });
        return it != backend.prepared.begin() + static_cast<std::ptrdiff_t>(builtAhead);
    };
    for (const char* key : {"DaySuburbStraight", "DayParkBendLeft", "TutorialJumpStraight"})
    {
        SCOPED_TRACE(key);
        const MeshRenderer* renderer = model(key);
        ASSERT_TRUE(renderer->mesh && builtBefore(renderer));
        // The assertion above has just found this mesh among the records, so Find cannot give null
        // here.
        const PreparingBackend::Prepared& prepared = *backend.Find(renderer->mesh);
        EXPECT_TRUE(prepared.hadArrays);
        // The far form handed to the backend has to be the very one the renderer draws with, or
        // the backend would have prepared a form nobody asks for.
        EXPECT_EQ(prepared.far.faces, renderer->far.faces);
        EXPECT_EQ(prepared.far.distant, renderer->far.distant);
        EXPECT_EQ(prepared.far.depth, renderer->far.depth);
        // The backend's copies are all there are.
        EXPECT_TRUE(renderer->mesh->released && renderer->mesh->positions.empty());
        EXPECT_TRUE(renderer->far.distant->released && renderer->far.distant->indices.empty());
    }

    // Night is not owned: its models wait until something places its segments.
    const MeshRenderer* night = model("NightLaneStraight");
    // Placing the segment builds its model at once, so the mesh is there, but its record lies past
    // the border.
    ASSERT_TRUE(night->mesh);
    EXPECT_FALSE(builtBefore(night));
    EXPECT_TRUE(night->mesh->released);
    // Bought, the rest of it follows over the next frames.
    PlayerData::instance()->AddTheme("Night");
    const size_t beforeBuying = backend.prepared.size();
    Frames(10);
    EXPECT_GT(backend.prepared.size(), beforeBuying + 5);
    EXPECT_NE(backend.Find(model("NightGardensArch")->mesh), nullptr);
    // Each model once: an instance of a built segment shares its models.
    std::set<const Mesh*> distinct;
    for (const PreparingBackend::Prepared& p : backend.prepared)
        distinct.insert(p.mesh.get());
    EXPECT_EQ(distinct.size(), backend.prepared.size());
    // The backend is a local of this test, so the render system has to drop its pointer before the
    // object goes out of scope.
    RenderSystem::Get().backend = nullptr;
}

TEST_F(TrackContent, TheTutorialsModelsAreLetGoOnceItIsDoneAndBuiltAheadAgainShouldItBeRunAgain)
{
    PlayerData::SetFileSystem(std::make_shared<MemoryFileSystem>());
    PlayerData::Create();
    PreparingBackend backend;
    RenderSystem::Get().backend = &backend;
    Frames(30);
    auto model = [](const char* key) {
        return GameObject::Instantiate(*AssetLoader::Get().GetTemplate(key))->GetComponentInChildren<MeshRenderer>();
    };
    const MeshRenderer* placed = model("TutorialLaneBend");
    // Holding shared pointers keeps both meshes alive to the end, so a mesh built later cannot
    // land on the same address and pass for the old one.
    const std::shared_ptr<const Mesh> tutorialMesh = placed->mesh, dayMesh = model("DayParkGate")->mesh;
    ASSERT_TRUE(tutorialMesh && dayMesh);

    // The warm-up notices the change as frames pass. The Day model must come through it untouched,
    // since that theme is still owned.
    PlayerData::instance()->tutorialDone = true;
    Frames(10);
    EXPECT_EQ(placed->mesh, tutorialMesh) << "what is placed keeps drawing";
    EXPECT_EQ(model("DayParkGate")->mesh, dayMesh);
    const size_t beforePlacing = backend.prepared.size();
    const MeshRenderer* again = model("TutorialLaneBend");
    ASSERT_TRUE(again->mesh);
    EXPECT_NE(again->mesh, tutorialMesh) << "the shared copy was let go";
    // Exactly one more record: placing this segment builds its own model and none of the
    // tutorial's others.
    EXPECT_EQ(backend.prepared.size(), beforePlacing + 1);

    // Run again: the rest come back ahead of it, and the one built since is not built twice.
    PlayerData::instance()->tutorialDone = false;
    Frames(10);
    size_t tutorialSegments = 0;
    for (const ZoneSheet& zone : ThemeContent::TutorialZones())
        tutorialSegments += zone.segments.size();
    // The count includes the model built by placing above. With five tutorial segments, one record
    // comes from that placing and four from the frames after the flag is cleared; a sixth would
    // mean a model built twice.
    EXPECT_EQ(backend.prepared.size(), beforePlacing + tutorialSegments);
    EXPECT_EQ(model("TutorialLaneBend")->mesh, again->mesh);
    RenderSystem::Get().backend = nullptr;
}

TEST_F(TrackContent, SegmentModelsAreCulledInSectionsWithACheaperDistantFormInTheSameSections)
{
    for (const std::string& key : SegmentKeys())
    {
        SCOPED_TRACE(key);
        GameObject* segment = GameObject::Instantiate(*AssetLoader::Get().GetTemplate(key));
        const MeshRenderer* model = segment->GetComponentInChildren<MeshRenderer>();
        ASSERT_TRUE(model && model->mesh && model->far.distant);
        // Unlike the two tests above, this one sets no backend, because the bounds are computed
        // from the arrays, which must still be there.
        const Mesh &near = *model->mesh, &distant = *model->far.distant;
        ASSERT_TRUE(near.IsValid() && distant.IsValid());
        ASSERT_GE(near.sectionEnds.size(), 10u);
        ASSERT_EQ(distant.sectionEnds.size(), near.sectionEnds.size());
        // The distant form must have fewer than 80 % of the near form's vertices: against 1000
        // near ones, 799 pass and 800 fail. Multiplying both sides keeps the comparison in whole
        // numbers.
        EXPECT_LT(distant.VertexCount() * 10, near.VertexCount() * 8);
        EXPECT_GT(model->far.distantDepth, model->far.depth);
        // Culled by the near sections' bounds, the distant ones must lie inside them.
        auto sectionBounds = [](const Mesh& m, size_t k) {
            Bounds b;
            // Each entry of sectionEnds is the index just past its section, so a section begins
            // where the one before it ended, and the first at 0. With ends of 300 and 540, section
            // 1 covers indices 300 to 539.
            for (uint32_t i = k ? m.sectionEnds[k - 1] : 0; i < m.sectionEnds[k]; ++i)
                b.Encapsulate(m.positions[m.indices[i]]);
            return b;
        };
        for (size_t k = 0; k < near.sectionEnds.size(); ++k)
        {
            Bounds n = sectionBounds(near, k), d = sectionBounds(distant, k);
            // The cheaper form may have nothing left in a section, and then there is nothing to be
            // contained.
            if (d.IsEmpty())
                continue;
            // The reverse is not allowed: a distant section whose near one is empty would have no
            // bounds to be culled by.
            ASSERT_FALSE(n.IsEmpty()) << "section " << k;
            for (int axis = 0; axis < 3; ++axis)
            {
                EXPECT_GE(d.min[axis], n.min[axis] - 1e-3f) << "section " << k << " axis " << axis;
                EXPECT_LE(d.max[axis], n.max[axis] + 1e-3f) << "section " << k << " axis " << axis;
            }
        }
    }
}

TEST_F(TrackContent, MirroredSegmentsShareTheirModelsAndCurvesStayUnmirrored)
{
    struct Case
    {
        const char* key;
        bool curve;
    };
    for (Case c : {Case{"DaySuburbStraight", false}, Case{"DaySuburbBendRight", true}})
    {
        SCOPED_TRACE(c.key);
        GameObject* original = AssetLoader::Get().GetTemplate(c.key);
        GameObject* plain = GameObject::Instantiate(*original);
        GameObject* mirrored = GameObject::Instantiate(*original);
        // A scale of -1 along x on the segment's root is what makes a placement mirrored.
        mirrored->transform().SetLocalScale(Vector3(-1.0f, 1.0f, 1.0f));
        Frames(1);
        auto* plainModel = plain->GetComponentInChildren<MeshRenderer>();
        auto* mirroredModel = mirrored->GetComponentInChildren<MeshRenderer>();
        ASSERT_TRUE(plainModel && mirroredModel);
        // The renderer winds a mirrored placement's faces the other way, so no mirrored copy is kept.
        EXPECT_EQ(mirroredModel->mesh, plainModel->mesh);
        EXPECT_EQ(mirroredModel->far.distant, plainModel->far.distant);
        EXPECT_EQ(plainModel->material, mirroredModel->material);
        // The root's scale is -1 in both cases. For a curve the model's scale must still come out
        // positive, so something below the root has to flip it back: -1 × -1 = 1. A straight has
        // no second flip and stays at -1.
        if (c.curve)
            EXPECT_GT(mirroredModel->transform().lossyScale().x, 0.0f) << "a curve's path turns the same way either way";
        else
            EXPECT_LT(mirroredModel->transform().lossyScale().x, 0.0f) << "a straight shows its mirror image";
        // Back to unmirrored, as a pooled segment could be.
        mirrored->transform().SetLocalScale(Vector3(1.0f));
        Frames(1);
        // This catches a flip left over on a curve's model, which would now give 1 × -1 = -1.
        EXPECT_GT(mirroredModel->transform().lossyScale().x, 0.0f);
    }

    // Two coins from the template share their mesh and material, so the renderer batches them.
    GameObject* coinTemplate = AssetLoader::Get().GetTemplate(PickupKeys::k_Fishbone);
    auto* a = GameObject::Instantiate(*coinTemplate)->GetComponentInChildren<MeshRenderer>();
    auto* b = GameObject::Instantiate(*coinTemplate)->GetComponentInChildren<MeshRenderer>();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->mesh, b->mesh);
    EXPECT_EQ(a->material, b->material);
}

TEST_F(TrackContent, GalleryScenesLayTheirSegmentsEndToEnd)
{
    for (const char* scene : {"track-gallery", "track-gallery-night"})
    {
        SCOPED_TRACE(scene);
        SceneManager::Get().LoadSceneNow(scene);
        Frames(2);
        GameObject* track = GameObject::Find("Track");
        ASSERT_NE(track, nullptr);
        std::vector<TrackSegment*> segments;
        // Keys of both themes are looked up by object name. Those that the loaded gallery does not
        // show are not found and are passed over, so the same loop serves both scenes.
        for (const std::string& key : SegmentKeys())
            if (GameObject* found = GameObject::Find(key))
                segments.push_back(found->GetComponent<TrackSegment>());
        EXPECT_GE(segments.size(), 5u);
        // Each entry meets some segment's exit, apart from the first.
        int joined = 0;
        // Every ordered pair is tried, because the segments were collected by key and not by
        // place. Five segments laid end to end give four joints; a gap anywhere makes the count
        // fall short.
        for (TrackSegment* next : segments)
            for (TrackSegment* previous : segments)
            {
                Vector3 exit, entry;
                Quaternion exitRotation, entryRotation;
                previous->GetPointAt(1.0f, exit, exitRotation);
                next->GetPointAt(0.0f, entry, entryRotation);
                if (previous != next && glm::length(exit - entry) < 1e-3f)
                {
                    ++joined;
                    // A quaternion and its negative describe the same rotation, so the sign of the
                    // dot product is dropped; a value of 1 means that both directions agree.
                    EXPECT_NEAR(std::abs(glm::dot(exitRotation, entryRotation)), 1.0f, 1e-4f) << "no kink at the seam";
                }
            }
        EXPECT_EQ(joined, static_cast<int>(segments.size()) - 1);
    }
}

// Opaque items go near to far, and so does a segment model's every section inside: its props come
// before the ground they stand on, which then fails the depth test where they cover it.
TEST(SegmentModels, EverySectionDrawsItsGroundAfterWhatStandsOnIt)
{
    // The meshes come straight from the factory, without the loader or a scene, which is why a
    // plain test without the engine fixture is enough.
    const TrackPalette& p = TrackPalette::Day();
    const std::vector<Color> ground{p.road, p.roadEdge, p.stripe, p.kerb, p.pavement, p.grass, p.grassDark};
    for (const ZoneSheet& zone : ThemeContent::DayZones())
        for (const SegmentSheet& sheet : zone.segments)
            for (Detail detail : {Detail::NEAR, Detail::FAR})
            {
                SCOPED_TRACE(sheet.key);
                Mesh model = SegmentFactory::BuildModel(sheet, p, detail);
                ASSERT_FALSE(model.sectionEnds.empty());
                uint32_t begin = 0, propsAfterGround = 0, groundTriangles = 0;
                for (uint32_t end : model.sectionEnds)
                {
                    // Starts over with each section, since the order matters only among triangles
                    // of the same section; props may well follow the ground of the section before.
                    bool groundBegun = false;
                    for (uint32_t t = begin; t < end; t += 3)
                    {
                        // A triangle is ground only if its first corner has a ground colour and
                        // all three corners lie at 0.13 or lower. Colour alone would also take in
                        // raised parts that share a ground colour.
                        bool onGround = std::find(ground.begin(), ground.end(), model.colors[model.indices[t]]) != ground.end();
                        for (uint32_t k = 0; k < 3; ++k)
                            onGround = onGround && model.positions[model.indices[t + k]].y <= 0.13f;
                        // The condition adds 0 or 1. Prop, ground, prop within a section adds 1
                        // for the last triangle, while prop, ground, ground adds nothing.
                        propsAfterGround += groundBegun && !onGround;
                        groundTriangles += onGround;
                        groundBegun = groundBegun || onGround;
                    }
                    begin = end;
                }
                // If no triangle were recognised as ground, the count of props after it would be 0
                // whatever the order, so this makes sure the next check has something to judge.
                EXPECT_GT(groundTriangles, 0u);
                EXPECT_EQ(propsAfterGround, 0u);
            }
}
