/*
 * Builds a stretch of track in one pass: Start takes sky and fog from the theme, joins the
 * segments end to end, fills each with obstacles and then coins, and hangs the clouds last. Each
 * obstacle is noted in a list of blocked spots that the coin loop of the same segment reads, so
 * the obstacles must come first. Choices come from counters and fixed multiples, not random
 * numbers, so the same keys give the same layout.
 */
#include "content/track/TrackGallery.h"

#include "content/track/PickupContent.h"
#include "platform/animation/Animator.h"
#include "platform/assets/AssetLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/RenderSystem.h"
#include "track/Obstacle.h"
#include "track/PatrollingObstacle.h"
#include "track/ThemeData.h"
#include "track/TrackSegment.h"

#include <cmath>

namespace game
{

namespace
{
using namespace platform;

// A spot that coins must avoid. The distance counts from the start of its own segment, so it means
// nothing without the segment pointer.
struct Blocked
{
    const TrackSegment* segment;
    float distance;
    int lane; // -1, 0, 1; 2 for every lane
};

// The margin is strict: with an obstacle at 10, a coin at 9 is free and one at 10.5 is blocked.
bool IsBlocked(const std::vector<Blocked>& blocked, const TrackSegment* segment, float distance, int lane)
{
    for (const Blocked& b : blocked)
        if (b.segment == segment && std::abs(b.distance - distance) < 1.0f && (b.lane == 2 || b.lane == lane))
            return true;
    return false;
}

// Places a copy at the fraction t of the segment's path, then shifts it sideways along its own
// right, so lanes stay side by side in a bend; a lane is one unit wide. Gives null for an unknown
// key. Start uses the result unchecked only for tins and patrols, whose template it has just found
// under the same key.
GameObject* Spawn(const std::string& key, const TrackSegment& segment, float t, int lane)
{
    GameObject* original = AssetLoader::Get().GetTemplate(key);
    if (!original)
        return nullptr;
    Vector3 position;
    Quaternion rotation;
    segment.GetPointAt(t, position, rotation);
    GameObject* instance = GameObject::Instantiate(*original, position, rotation);
    Transform& placed = instance->transform();
    placed.SetPosition(placed.position() + placed.right() * static_cast<float>(lane));
    placed.SetParent(segment.objectRoot.Get(), true);
    return instance;
}
} // namespace

void TrackGallery::Start()
{
    GameObject* themeObject = AssetLoader::Get().GetTemplate(themeKey);
    ThemeData* theme = themeObject ? themeObject->GetComponent<ThemeData>() : nullptr;
    if (!theme)
        return;
    RenderSettings& look = RenderSystem::settings();
    look.skyMesh = theme->skyMesh;
    look.fog = true;
    look.fogColor = theme->fogColor;

    Vector3 exit = transform().position();
    Quaternion exitRotation = transform().rotation();
    std::vector<Blocked> blocked;
    int pick = 0;
    for (size_t i = 0; i < segmentKeys.size(); ++i)
    {
        GameObject* original = AssetLoader::Get().GetTemplate(segmentKeys[i]);
        if (!original)
            continue;
        GameObject* instance = GameObject::Instantiate(*original, Vector3(-100.0f), IdentityRotation());
        auto* segment = instance->GetComponent<TrackSegment>();
        // Turned before the entry point is measured, because turning moves that point. The shift
        // below then puts the entry on the previous exit, wherever the copy was created.
        instance->transform().SetRotation(exitRotation);
        Vector3 entry;
        Quaternion entryRotation;
        segment->GetPointAt(0.0f, entry, entryRotation);
        instance->transform().SetPosition(instance->transform().position() + exit - entry);
        // Every other segment mirrored, as the track may do.
        float mirror = i % 2 == 1 ? -1.0f : 1.0f;
        instance->transform().SetLocalScale(Vector3(mirror, 1.0f, 1.0f));
        // The inverse scale on the root of the placed objects cancels the mirroring: -1 times -1
        // is 1, so obstacles and coins keep their shape.
        segment->objectRoot->SetLocalScale(Vector3(1.0f / mirror, 1.0f, 1.0f));
        segment->GetPointAt(1.0f, exit, exitRotation);
        // The runner stands near the start: keep its first steps clear.
        const float clear = i == 0 ? 8.0f : 0.0f;
        for (float t : segment->obstaclePositions)
        {
            if (segment->possibleObstacles.empty())
                break;
            if (t * segment->worldLength() < clear)
                continue;
            // The kinds are taken in rotation, and the counter runs on across segments. Positions
            // skipped above do not advance it.
            const std::string& key = segment->possibleObstacles[static_cast<size_t>(pick++) % segment->possibleObstacles.size()];
            GameObject* original = AssetLoader::Get().GetTemplate(key);
            Obstacle* kind = original ? original->GetComponent<Obstacle>() : nullptr;
            if (!kind)
                continue;
            float distance = t * segment->worldLength();
            if (dynamic_cast<SimpleBarricade*>(kind))
            {
                // The counter has already moved on, so picks 1, 2 and 3 give lanes 0, 1 and -1.
                int lane = pick % 3 - 1;
                Spawn(key, *segment, t, lane);
                blocked.push_back({segment, distance, lane});
                // Even picks get a second barricade in the next lane, wrapping from 1 to -1: pick
                // 2 fills lanes 1 and -1 and leaves the middle open.
                if (pick % 2 == 0)
                {
                    Spawn(key, *segment, t, lane == 1 ? -1 : lane + 1);
                    blocked.push_back({segment, distance, lane == 1 ? -1 : lane + 1});
                }
            }
            else if (dynamic_cast<Missile*>(kind))
            {
                int lane = pick % 3 - 1;
                GameObject* tin = Spawn(key, *segment, t, lane);
                // Spawn faces it along the track, so it is turned about to come at the runner.
                tin->transform().SetRotation(LookRotation(-tin->transform().forward(), tin->transform().up()));
                if (auto* animator = tin->GetComponent<Animator>())
                    animator->SetTrigger("Run");
                blocked.push_back({segment, distance, lane});
            }
            else if (dynamic_cast<PatrollingObstacle*>(kind))
            {
                Spawn(key, *segment, t, 0)->GetComponent<PatrollingObstacle>()->Setup();
                blocked.push_back({segment, distance, 2});
            }
            else
            {
                Spawn(key, *segment, t, 0);
                // Whatever is not recognised above counts as spanning the track, so the coin line
                // breaks here instead of running through it.
                blocked.push_back({segment, distance, 2});
            }
        }

        // Coin lines in one lane, stepping right past whatever stands in the way.
        int lane = static_cast<int>(i % 3) - 1;
        for (float d = clear * 0.5f; d < segment->worldLength(); d += 1.5f)
        {
            int tries = 0;
            while (tries < 3 && IsBlocked(blocked, segment, d, lane))
            {
                lane = lane == 1 ? -1 : lane + 1;
                ++tries;
            }
            // Three steps have tried each lane and come back to the first, so this coin is dropped
            // and the line goes on in its old lane.
            if (tries == 3)
                continue;
            // With steps of 1.5 from 0, only d = 9 falls in this range, so the second segment gets
            // at most one gem.
            bool premium = i == 1 && d >= 9.0f && d < 10.5f;
            Spawn(premium ? PickupKeys::k_GemFish : PickupKeys::k_Fishbone, *segment, d / segment->worldLength(), lane);
        }
    }

    // Clouds as the track places them, without the parallax.
    GameObject* clouds = GameObject::Create("Clouds");
    float z = 0.0f;
    // Testing for an empty list here also keeps the remainder below from dividing by zero.
    for (int i = 0; i < theme->cloudNumber && !theme->cloudPrefabs.empty(); ++i)
    {
        GameObject* original = theme->cloudPrefabs[static_cast<size_t>(i) % theme->cloudPrefabs.size()].Get();
        if (!original)
            continue;
        // The fractional parts scatter the clouds the same way each time: for i = 0 they are 0.37
        // and 0.83, which shifts the cloud by -0.13 of the spread in y and 0.33 in x.
        float r1 = std::fmod(0.37f * static_cast<float>(i + 1), 1.0f);
        float r3 = std::fmod(0.61f * static_cast<float>(i + 3), 1.0f);
        GameObject* cloud = GameObject::Instantiate(*original, &clouds->transform());
        cloud->transform().SetLocalPosition(
            Vector3(theme->cloudMinimumDistance.x + (r3 - 0.5f) * theme->cloudSpread.x,
                    theme->cloudMinimumDistance.y + (r1 - 0.5f) * theme->cloudSpread.y, z + 25.0f));
        cloud->transform().SetLocalRotation(Euler(0.0f, 47.0f * static_cast<float>(i), 0.0f));
        z += theme->cloudMinimumDistance.z;
    }
}

} // namespace game
