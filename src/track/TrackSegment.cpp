/*
 * Measures a piece of track, makes the roots its contents hang from, and turns a place along its
 * path into a position and rotation. Enabling comes first: it stores the path length, which the
 * lookup by world units divides by, and creates the obstacle root with the coin root beneath it.
 * Moving path points relative to one another leaves the stored length stale until
 * UpdateWorldLength runs again.
 */
#include "track/TrackSegment.h"

#include "platform/assets/AssetLoader.h"
#include "platform/core/GameObject.h"
#include "track/Coin.h"

#include <algorithm>
#include <cmath>

namespace game
{

using namespace platform;

namespace
{
// The normalised linear blend of two rotations, along the shorter way round.
Quaternion Nlerp(const Quaternion& a, Quaternion b, float t)
{
    // A quaternion and its negative stand for the same rotation, so the flip changes the way
    // round, not the goal.
    if (glm::dot(a, b) < 0.0f)
        b = -b;
    Quaternion q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    return glm::normalize(q);
}
} // namespace

void TrackSegment::OnEnable()
{
    UpdateWorldLength();
    GameObject* root = GameObject::Create("ObjectRoot");
    root->transform().SetParent(&transform(), true);
    objectRoot = &root->transform();
    GameObject* collectibles = GameObject::Create("Collectibles");
    collectibles->transform().SetParent(&root->transform(), true);
    collectibleTransform = &collectibles->transform();
}

void TrackSegment::UpdateWorldLength()
{
    m_WorldLength = 0.0f;
    Transform* path = pathParent.Get();
    if (!path)
        return;
    for (int i = 1; i < path->childCount(); ++i)
        m_WorldLength += glm::distance(path->GetChild(i - 1)->position(), path->GetChild(i)->position());
}

void TrackSegment::GetPointAt(float t, Vector3& position, Quaternion& rotation) const
{
    Transform* path = pathParent.Get();
    if (!path || path->childCount() == 0)
    {
        position = transform().position();
        rotation = transform().rotation();
        return;
    }
    t = std::clamp(t, 0.0f, 1.0f);
    int count = path->childCount();
    // With 5 points, t = 0.6 gives f = 2.4: 40 percent of the way from point 2 to point 3.
    float f = t * static_cast<float>(count - 1);
    int i = static_cast<int>(std::floor(f));
    // The last point has no successor to blend with; t = 1 and a path of one point both end here.
    if (i >= count - 1)
    {
        position = path->GetChild(count - 1)->position();
        rotation = path->GetChild(count - 1)->rotation();
        return;
    }
    float u = std::clamp(f - static_cast<float>(i), 0.0f, 1.0f);
    Transform* from = path->GetChild(i);
    Transform* to = path->GetChild(i + 1);
    position = from->position() + (to->position() - from->position()) * u;
    rotation = Nlerp(from->rotation(), to->rotation(), u);
}

void TrackSegment::GetPointAtInWorldUnit(float wt, Vector3& position, Quaternion& rotation) const
{
    // A path without length would divide by zero, so it answers with its start.
    GetPointAt(m_WorldLength > 0.0f ? wt / m_WorldLength : 0.0f, position, rotation);
}

// The loop takes child 0 until none is left, so it relies on Free moving the coin out from under
// this root. Coins go first because the release takes whatever still hangs there.
void TrackSegment::Cleanup()
{
    // Without a pool (the run ended meanwhile) the coins simply go with the segment.
    if (Transform* coins = collectibleTransform.Get(); coins && Coin::coinPool)
        while (coins->childCount() > 0)
            Coin::coinPool->Free(&coins->GetChild(0)->gameObject());
    AssetLoader::Get().ReleaseInstance(&gameObject());
}

} // namespace game
