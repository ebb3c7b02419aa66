#pragma once
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Math.h"
#include "track/Obstacle.h"

#include <span>
#include <vector>

namespace game
{

// Sweeps from the right lane to the left and back, without pause, until it is hit.
class PatrollingObstacle : public Obstacle
{
public:
    float minTime = 2.0f;
    float maxTime = 5.0f;
    platform::Ref<platform::Animator> animator;
    std::span<const platform::AudioClipPtr> patrollingSound; // shared with the template's other instances

    static constexpr float k_LaneOffsetToFullWidth = 2.0f;

    platform::Routine Spawn(platform::Ref<TrackSegment> segment, float t) override;
    void Setup() override;
    void Impacted() override;
    void Update() override;
    const char* className() const override { return "PatrollingObstacle"; }

    bool isMoving() const { return m_isMoving; }
    float sweepSpeed() const { return m_MaxSpeed; }

private:
    platform::Vector3 LocalOffset(const platform::Vector3& worldOffset) const;

    platform::Ref<TrackSegment> m_Segement;
    platform::Vector3 m_OriginalPosition{0.0f};
    platform::Vector3 m_SweepAxis{1.0f, 0.0f, 0.0f}; // one world unit along the right axis, in the parent's space
    float m_MaxSpeed = 0.0f;
    float m_CurrentPos = 0.0f;
    platform::Ref<platform::AudioSource> m_Audio;
    bool m_isMoving = false;
};

// Flies at the runner once the runner enters the segment just before its own.
class Missile : public Obstacle
{
public:
    platform::Ref<platform::Animator> animator;
    std::span<const platform::AudioClipPtr> movingSound; // shared with the template's other instances

    static constexpr int k_LeftMostLaneIndex = -1;
    static constexpr int k_RightMostLaneIndex = 1;
    static constexpr float k_Speed = 5.0f;

    platform::Routine Spawn(platform::Ref<TrackSegment> segment, float t) override;
    void Setup() override { m_Ready = true; }
    void Impacted() override;
    void Awake() override;
    void Update() override;
    const char* className() const override { return "Missile"; }

    bool ready() const { return m_Ready; }
    bool isMoving() const { return m_IsMoving; }

private:
    platform::Ref<TrackSegment> m_OwnSegement;
    bool m_Ready = false;
    bool m_IsMoving = false;
    platform::Ref<platform::AudioSource> m_Audio;
};

} // namespace game
