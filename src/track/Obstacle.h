#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

namespace game
{

class TrackSegment;

// Something the runner must dodge. The template's component spawns the instances on a segment.
class Obstacle : public platform::Behaviour
{
public:
    platform::AudioClipPtr impactedSound;

    virtual void Setup() {}
    // Makes the instance(s) at fraction t of the segment's path, under its objectRoot. Called on the
    // template's component; the segment may be released while the routine waits.
    virtual platform::Routine Spawn(platform::Ref<TrackSegment> segment, float t) = 0;
    // The runner ran into it: play the impact clip and sound.
    virtual void Impacted();
    // The kind's class name, as a death record names it.
    virtual const char* className() const = 0;

protected:
    // Makes an instance of this template by its name at fraction t of the segment's path and hangs it
    // under the segment's objectRoot, keeping its placement. placed stays empty when the load fails
    // (logged) or the segment went meanwhile; it refers to the caller's local, which outlives this
    // nested routine.
    platform::Routine PlaceInstance(platform::Ref<TrackSegment> segment, float t,
                                    platform::Ref<platform::GameObject>& placed);
};

// A barricade in one or two neighbouring lanes.
class SimpleBarricade : public Obstacle
{
public:
    static constexpr int k_MinObstacleCount = 1;
    static constexpr int k_MaxObstacleCount = 2;
    static constexpr int k_LeftMostLaneIndex = -1;
    static constexpr int k_RightMostLaneIndex = 1;

    platform::Routine Spawn(platform::Ref<TrackSegment> segment, float t) override;
    const char* className() const override { return "SimpleBarricade"; }
};

// An obstacle across all three lanes (jump over or slide under it).
class AllLaneObstacle : public Obstacle
{
public:
    platform::Routine Spawn(platform::Ref<TrackSegment> segment, float t) override;
    const char* className() const override { return "AllLaneObstacle"; }
};

} // namespace game
