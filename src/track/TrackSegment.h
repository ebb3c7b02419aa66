#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <span>
#include <string>
#include <vector>

namespace game
{

class TrackManager;

// One piece of track: a path of points, its length, the obstacle positions along it and the roots
// under which its obstacles and coins hang.
class TrackSegment : public platform::Behaviour
{
public:
    // Its children, in order, are the points of the path (at least two), on the centre line (x = 0).
    platform::Ref<platform::Transform> pathParent;
    platform::Ref<TrackManager> manager;
    // Made when the segment is enabled: obstacles hang under it, and it cancels the mirroring.
    platform::Ref<platform::Transform> objectRoot;
    // Made under objectRoot when the segment is enabled: the segment's regular coins.
    platform::Ref<platform::Transform> collectibleTransform;
    // The template's lists, shared by its instances (their factory keeps them alive), so making a
    // segment copies nothing.
    std::span<const std::string> possibleObstacles; // loader keys of obstacle templates
    std::span<const float> obstaclePositions;       // fractions of the path, 0 to 1

    float worldLength() const { return m_WorldLength; }
    // World point and rotation at fraction t of the path; the fraction is shared equally among the
    // pieces between points, whatever their lengths.
    void GetPointAt(float t, platform::Vector3& position, platform::Quaternion& rotation) const;
    void GetPointAtInWorldUnit(float wt, platform::Vector3& position, platform::Quaternion& rotation) const;
    // Returns the coins to the run's pool and releases the segment with everything under it.
    void Cleanup();

    void OnEnable() override;

protected:
    void UpdateWorldLength();

private:
    float m_WorldLength = 0.0f;
};

} // namespace game
