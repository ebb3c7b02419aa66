/*
 * Places two kinds of moving obstacle and moves them each frame. Each Spawn waits while
 * PlaceInstance makes a copy, then sets up the component found on that copy, not the object it was
 * called on. The patroller's Setup fixes its path and speed, and its Update turns the distance
 * travelled so far into a place on that path. The missile's Setup only arms it; its Update holds
 * it still until its segment is the second in the manager's list.
 */
#include "track/PatrollingObstacle.h"

#include "platform/assets/AssetLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "track/TrackManager.h"
#include "track/TrackSegment.h"

#include <cmath>

namespace game
{

using namespace platform;

namespace
{
AudioClipPtr PickClip(std::span<const AudioClipPtr> clips)
{
    // The upper bound of Range is exclusive, so three clips give an index from 0 to 2.
    return clips.empty() ? nullptr : clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))];
}
} // namespace

Routine PatrollingObstacle::Spawn(Ref<TrackSegment> segmentRef, float t)
{
    Ref<GameObject> instance;
    co_await PlaceInstance(segmentRef, t, instance);
    TrackSegment* segment = segmentRef.Get();
    // The segment can be destroyed during the wait, so it is read from the Ref only afterwards.
    if (!instance || !segment)
        co_return;
    if (auto* patrol = instance->GetComponent<PatrollingObstacle>())
    {
        patrol->m_Segement = segment;
        patrol->Setup();
    }
}

void PatrollingObstacle::Setup()
{
    m_Audio = GetComponent<AudioSource>();
    if (AudioSource* audio = m_Audio.Get(); audio && !patrollingSound.empty())
    {
        audio->SetLoop(true);
        audio->clip = PickClip(patrollingSound);
        audio->Play();
    }
    TrackSegment* segment = m_Segement.Get();
    float laneOffset = segment && segment->manager ? segment->manager->laneOffset : 1.0f;
    // One lane to the right along the obstacle's own right axis, expressed in its parent's space
    // (the parent is turned and mirrored with its segment).
    m_OriginalPosition = LocalOffset(transform().right() * laneOffset);
    // The move has to come between the two LocalOffset calls, as both start from the current
    // position. Subtracting the new local position from the second leaves a pure direction, with
    // the parent's turn and mirroring in it.
    transform().SetLocalPosition(m_OriginalPosition);
    m_SweepAxis = LocalOffset(transform().right()) - transform().localPosition();
    float sweepTime = Random::Range(minTime, maxTime);
    // sweepTime covers the way there and back. With a laneOffset of 1.5 and a sweepTime of 3, the
    // width is 3 and the speed 2 * 3 / 3 = 2 units a second.
    m_MaxSpeed = 2.0f * k_LaneOffsetToFullWidth * laneOffset / sweepTime;
    if (Animator* anim = animator.Get())
        anim->SetFloat("SpeedRatio", anim->GetCurrentClipLength(0) / sweepTime);
    m_isMoving = true;
}

Vector3 PatrollingObstacle::LocalOffset(const Vector3& worldOffset) const
{
    Transform* parent = transform().parent();
    Vector3 world = transform().position() + worldOffset;
    return parent ? parent->InverseTransformPoint(world) : world;
}

void PatrollingObstacle::Update()
{
    if (!m_isMoving)
        return;
    m_CurrentPos += Time::deltaTime * m_MaxSpeed;
    TrackSegment* segment = m_Segement.Get();
    float laneOffset = segment && segment->manager ? segment->manager->laneOffset : 1.0f;
    float width = k_LaneOffsetToFullWidth * laneOffset;
    // Folded into a back-and-forth between 0 and the width.
    float s = std::fmod(m_CurrentPos, 2.0f * width);
    // With a width of 3, a travel of 7 leaves 1 on the way out, and a travel of 11 leaves 5, which
    // folds to 1 on the way back.
    if (s > width)
        s = 2.0f * width - s;
    // At s = 0 it stands in the right lane; at the full width of two lane offsets it has reached
    // the left one.
    transform().SetLocalPosition(m_OriginalPosition - m_SweepAxis * s);
}

void PatrollingObstacle::Impacted()
{
    m_isMoving = false;
    Obstacle::Impacted();
    if (Animator* anim = animator.Get())
        anim->SetTrigger("Dead");
}

Routine Missile::Spawn(Ref<TrackSegment> segmentRef, float t)
{
    TrackSegment* segment = segmentRef.Get();
    if (!segment || !segment->manager)
        co_return;
    int lane = Random::Range(k_LeftMostLaneIndex, k_RightMostLaneIndex + 1);
    Ref<GameObject> instance;
    co_await PlaceInstance(segmentRef, t, instance);
    // Read again, because the pointer taken before the wait may no longer be valid.
    segment = segmentRef.Get();
    if (!instance || !segment || !segment->manager)
        co_return;
    Transform& placed = instance->transform();
    // The lane shift must come before the half turn below, which would swap the sides that right()
    // points to.
    placed.SetPosition(placed.position() + placed.right() * (static_cast<float>(lane) * segment->manager->laneOffset));
    placed.SetRotation(LookRotation(-placed.forward(), placed.up()));
    if (auto* missile = instance->GetComponent<Missile>())
    {
        missile->m_OwnSegement = segment;
        missile->Setup();
    }
}

void Missile::Awake() { m_Audio = GetComponent<AudioSource>(); }

void Missile::Update()
{
    TrackSegment* own = m_OwnSegement.Get();
    // A missile already in flight also stops here whenever the manager stops the run.
    if (!m_Ready || !own || !own->manager || !own->manager->isMoving())
        return;
    if (m_IsMoving)
    {
        transform().SetPosition(transform().position() + transform().forward() * (k_Speed * Time::deltaTime));
        return;
    }
    const auto& segments = own->manager->segments();
    // The first entry is the segment the runner is on, so the second is the one coming next.
    if (segments.size() > 1 && segments[1].Get() == own)
    {
        if (Animator* anim = animator.Get())
            anim->SetTrigger("Run");
        if (AudioSource* audio = m_Audio.Get(); audio && !movingSound.empty())
        {
            audio->clip = PickClip(movingSound);
            audio->Play();
            audio->SetLoop(true);
        }
        m_IsMoving = true;
    }
}

void Missile::Impacted()
{
    Obstacle::Impacted();
    if (Animator* anim = animator.Get())
        anim->SetTrigger("Death");
}

} // namespace game
