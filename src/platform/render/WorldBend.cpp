#include "platform/render/WorldBend.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace platform
{

glm::vec3 WorldBend::Apply(glm::vec3 p) const
{
    float d = glm::dot(p - cameraPosition, cameraForward);
    float k = strength * d * d;
    return p + glm::vec3(k * sidewaysRatio, -k, 0.0f);
}

Bounds WorldBend::Apply(const Bounds& box) const
{
    if (box.IsEmpty() || strength == 0.0f)
        return box;
    // d is linear over the box, so its range comes from the corners; d^2 peaks at an end and
    // bottoms out at 0 when the range straddles the camera.
    float dMin = 1e30f, dMax = -1e30f;
    for (int i = 0; i < 8; ++i)
    {
        glm::vec3 c((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y, (i & 4) ? box.max.z : box.min.z);
        float d = glm::dot(c - cameraPosition, cameraForward);
        dMin = std::min(dMin, d);
        dMax = std::max(dMax, d);
    }
    float sqMax = std::max(dMin * dMin, dMax * dMax);
    float sqMin = (dMin <= 0 && dMax >= 0) ? 0.0f : std::min(dMin * dMin, dMax * dMax);
    float k0 = strength * sqMin, k1 = strength * sqMax;
    float drop0 = std::min(k0, k1), drop1 = std::max(k0, k1);
    float side0 = std::min(k0 * sidewaysRatio, k1 * sidewaysRatio), side1 = std::max(k0 * sidewaysRatio, k1 * sidewaysRatio);
    Bounds out = box;
    out.min.y -= drop1;
    out.max.y -= drop0;
    out.min.x += side0;
    out.max.x += side1;
    return out;
}

} // namespace platform
