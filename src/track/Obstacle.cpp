/*
 * Plays an obstacle's impact and spawns obstacle instances on track segments. Both Spawn routines
 * go through PlaceInstance, which loads a copy of the template at a point on the path and hangs it
 * under the segment; the barricade then shifts each copy sideways into its lane. Loading can
 * suspend the routine, so the segment travels as a Ref and is looked up again afterwards.
 */
#include "track/Obstacle.h"

#include "platform/animation/ClipAnimation.h"
#include "platform/assets/AssetLoader.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "track/TrackManager.h"
#include "track/TrackSegment.h"

#include <fmt/format.h>

namespace game
{

using namespace platform;

void Obstacle::Impacted()
{
    if (auto* clip = gameObject().GetComponentInChildren<ClipAnimation>())
        clip->Play();
    auto* audio = GetComponent<AudioSource>();
    if (audio && impactedSound)
    {
        audio->Stop();
        // Turned off so the impact sounds once even on a source that was looping.
        audio->SetLoop(false);
        audio->clip = impactedSound;
        audio->Play();
    }
}

Routine Obstacle::PlaceInstance(Ref<TrackSegment> segment, float t, Ref<GameObject>& placed)
{
    placed.Reset();
    TrackSegment* at = segment.Get();
    if (!at)
        co_return;
    Vector3 position;
    Quaternion rotation;
    at->GetPointAt(t, position, rotation);
    AssetHandle handle = AssetLoader::Get().InstantiateAsync(gameObject().name, position, rotation);
    co_await handle;
    GameObject* instance = handle.Result();
    if (!instance)
    {
        Log::Warning(fmt::format("Unable to load obstacle {0}.", gameObject().name));
        co_return;
    }
    TrackSegment* s = segment.Get();
    if (!s || !s->objectRoot)
    {
        AssetLoader::Get().ReleaseInstance(instance); // the segment went while the load ran
        co_return;
    }
    instance->transform().SetParent(s->objectRoot.Get(), true);
    placed = instance;
}

Routine SimpleBarricade::Spawn(Ref<TrackSegment> segmentRef, float t)
{
    TrackSegment* segment = segmentRef.Get();
    if (!segment || !segment->manager)
        co_return;
    TrackManager* manager = segment->manager.Get();
    int count;
    int startLane;
    if (manager->isTutorial() && manager->firstObstacle && segment == manager->currentSegment())
    {
        // Cleared before the first wait, so a second barricade spawned meanwhile does not also
        // take the fixed middle lane.
        manager->firstObstacle = false;
        count = 1;
        startLane = 0;
    }
    else
    {
        // The upper bound of Range is exclusive, hence the + 1.
        count = Random::Range(k_MinObstacleCount, k_MaxObstacleCount + 1);
        startLane = Random::Range(k_LeftMostLaneIndex, k_RightMostLaneIndex + 1);
    }
    // Copied now, so the loop need not touch the manager or the segment after a wait.
    float laneOffset = manager->laneOffset;
    for (int i = 0; i < count; ++i)
    {
        // Lanes run from -1 to 1 and wrap round: start lane 1 with count 2 gives 1, then 2, which
        // becomes -1. With a laneOffset of 1.5 those two stand 1.5 to the right and 1.5 to the
        // left of the path.
        int lane = startLane + i;
        if (lane > k_RightMostLaneIndex)
            lane = k_LeftMostLaneIndex;
        Ref<GameObject> instance;
        co_await PlaceInstance(segmentRef, t, instance);
        if (!instance)
            co_return;
        Transform& placed = instance->transform();
        placed.SetPosition(placed.position() + placed.right() * (static_cast<float>(lane) * laneOffset));
    }
}

Routine AllLaneObstacle::Spawn(Ref<TrackSegment> segmentRef, float t)
{
    Ref<GameObject> instance;
    // No sideways shift follows: the instance stays at the path point itself.
    co_await PlaceInstance(segmentRef, t, instance);
}

} // namespace game
