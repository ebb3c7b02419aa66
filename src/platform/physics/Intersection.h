#pragma once
#include "platform/physics/PreciseShapes.h"
#include "platform/physics/Shapes.h"

#include <limits>
#include <optional>

namespace platform
{

// Exact overlap and ray tests. Touching counts as overlapping; any gap, however small, does not.

bool Overlaps(const PreciseBox& a, const PreciseBox& b);
bool Overlaps(const PreciseBox& box, const PreciseSphere& sphere);
bool Overlaps(const PreciseSphere& a, const PreciseSphere& b);

struct PreciseRayHit
{
    double distance = 0.0;
    glm::dvec3 normal{0.0};
};

// A ray hits the surface where it enters a shape, at a distance in [0, maxDistance]; a ray that
// starts inside a shape does not hit it (a shadow ray from inside an obstacle finds what lies below).
std::optional<PreciseRayHit> Raycast(const PreciseRay& ray, const PreciseBox& box, double maxDistance);
std::optional<PreciseRayHit> Raycast(const PreciseRay& ray, const PreciseSphere& sphere, double maxDistance);

bool Overlaps(const Obb& a, const Obb& b);
bool Overlaps(const Obb& box, const Sphere& sphere);
bool Overlaps(const Sphere& a, const Sphere& b);
bool Overlaps(const Aabb& a, const Obb& b);
bool Overlaps(const Aabb& a, const Sphere& b);
bool Overlaps(const Aabb& a, const Aabb& b);

constexpr float k_RayUnbounded = std::numeric_limits<float>::infinity();

std::optional<RayHit> Raycast(const Ray& ray, const Obb& box, float maxDistance = k_RayUnbounded);
std::optional<RayHit> Raycast(const Ray& ray, const Sphere& sphere, float maxDistance = k_RayUnbounded);

} // namespace platform
