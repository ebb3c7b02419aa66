/*
 * Tests boxes and spheres for overlap and finds where a ray enters them. The float overloads widen
 * their shapes with ToPrecise and call the double versions, so each rule is written once; the Aabb
 * pair is compared directly in float. Nothing is kept between calls. The maths relies on box axes
 * being unit length and perpendicular, and on ray directions being unit length, because
 * projections are used as distances without dividing by a length.
 */
#include "platform/physics/Intersection.h"

#include <algorithm>
#include <cmath>

namespace platform
{
namespace
{

// Below this, a ∥ b and their cross product carries only rounding; the face axes already cover it.
constexpr double k_ParallelTolerance = 1e-10;

// Works the hit point out in double and narrows it last, so a far hit loses no more than the final
// rounding.
RayHit ToFloat(const PreciseRay& ray, const PreciseRayHit& hit)
{
    return {static_cast<float>(hit.distance), glm::vec3(ray.origin + ray.direction * hit.distance),
            glm::vec3(hit.normal)};
}

} // namespace

// Separating axis test: two boxes are apart exactly when their projections leave a gap on one of
// 15 axes, namely three face axes of each box and nine edge cross products. The first gap ends the
// test. Aligned boxes with half extents 1 and centres 2 apart give 2 > 1 + 1, which is false, so
// they touch.
bool Overlaps(const PreciseBox& a, const PreciseBox& b)
{
    // b's axes and centre in a's frame: r[i][j] = a_i · b_j.
    double r[3][3];
    double absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]);
        }
    glm::dvec3 d = b.center - a.center;
    double t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
    const glm::dvec3& ha = a.halfExtents;
    const glm::dvec3& hb = b.halfExtents;

    // On a's face axes, b reaches as far as its half extents weighted by absR. A cube of half
    // extent 1 turned 45° about z reaches 0.707 + 0.707 = 1.414 along a's x.
    for (int i = 0; i < 3; ++i)
    {
        double rb = hb.x * absR[i][0] + hb.y * absR[i][1] + hb.z * absR[i][2];
        if (std::abs(t[i]) > ha[i] + rb)
            return false;
    }
    for (int j = 0; j < 3; ++j)
    {
        double ra = ha.x * absR[0][j] + ha.y * absR[1][j] + ha.z * absR[2][j];
        // t is already in a's frame, so combining it with column j of r gives the centre distance
        // along b_j.
        double dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(dist) > ra + hb[j])
            return false;
    }
    // Edge axes a_i × b_j catch boxes that pass edge to edge with no gap on any face axis. The
    // axes aren't normalised: both sides of the comparison scale by the same length.
    for (int i = 0; i < 3; ++i)
    {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j)
        {
            // 1 - r² is the squared length of the cross product. Near zero, both sides below would
            // be mostly rounding and could show a gap between boxes that overlap.
            if (1.0 - r[i][j] * r[i][j] < k_ParallelTolerance)
                continue;
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            double ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            double rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            double dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(dist) > ra + rb)
                return false;
        }
    }
    return true;
}

bool Overlaps(const PreciseBox& box, const PreciseSphere& sphere)
{
    glm::dvec3 d = sphere.center - box.center;
    glm::dvec3 local(glm::dot(d, box.axes[0]), glm::dot(d, box.axes[1]), glm::dot(d, box.axes[2]));
    // The vector from the box's nearest point to the sphere's centre, zero when the centre is
    // inside. With half extents 1, radius 2 and a centre at local (3, 0, 0) it is (2, 0, 0), and 4
    // <= 4 counts as touching.
    glm::dvec3 outside = local - glm::clamp(local, -box.halfExtents, box.halfExtents);
    return glm::dot(outside, outside) <= sphere.radius * sphere.radius;
}

bool Overlaps(const PreciseSphere& a, const PreciseSphere& b)
{
    glm::dvec3 d = a.center - b.center;
    double reach = a.radius + b.radius;
    return glm::dot(d, d) <= reach * reach;
}

// Slab test: the ray is inside the box between its last entry into a slab and its first exit from
// one. From (-3, 0, 0) along +x towards half extents of 1, the x slab gives 2 and 4, so the hit is
// at 2 with normal -x.
std::optional<PreciseRayHit> Raycast(const PreciseRay& ray, const PreciseBox& box, double maxDistance)
{
    if (ray.direction == glm::dvec3(0.0))
        return std::nullopt;
    glm::dvec3 d = ray.origin - box.center;
    double enter = -std::numeric_limits<double>::infinity();
    double exit = std::numeric_limits<double>::infinity();
    int enterAxis = -1;
    double enterSign = 0.0;
    for (int i = 0; i < 3; ++i)
    {
        double o = glm::dot(d, box.axes[i]);
        double dir = glm::dot(ray.direction, box.axes[i]);
        double h = box.halfExtents[i];
        // Must come before the divisions: an origin lying on a face would give 0 / 0.
        if (dir == 0.0)
        {
            // Parallel to this slab: inside it (its faces included) or never.
            if (std::abs(o) > h)
                return std::nullopt;
            continue;
        }
        double t0 = (-h - o) / dir;
        double t1 = (h - o) / dir;
        double sign = -1.0; // entering through the -h face
        if (t0 > t1)
        {
            std::swap(t0, t1);
            sign = 1.0;
        }
        // Strictly greater, so a ray that meets an edge exactly takes its normal from the lower
        // axis.
        if (t0 > enter)
        {
            enter = t0;
            enterAxis = i;
            enterSign = sign;
        }
        exit = std::min(exit, t1);
    }
    // A negative entry means the ray starts inside the box or the box lies behind it; both are
    // misses.
    if (enterAxis < 0 || enter > exit || enter < 0.0 || enter > maxDistance)
        return std::nullopt;
    return PreciseRayHit{enter, box.axes[enterAxis] * enterSign};
}

// Solves t² + 2bt + c = 0, which holds for a unit direction. A ray aimed at the centre from 5 away
// with radius 2 has b = -5, c = 21 and disc = 4, so t = 5 - 2 = 3.
std::optional<PreciseRayHit> Raycast(const PreciseRay& ray, const PreciseSphere& sphere, double maxDistance)
{
    if (ray.direction == glm::dvec3(0.0))
        return std::nullopt;
    glm::dvec3 m = ray.origin - sphere.center;
    double b = glm::dot(m, ray.direction);
    double c = glm::dot(m, m) - sphere.radius * sphere.radius;
    if (c < 0.0)
        return std::nullopt; // starts inside
    double disc = b * b - c;
    if (disc < 0.0)
        return std::nullopt;
    // The smaller root is the entry. As c isn't negative here, a negative t means the sphere lies
    // behind or the ray is leaving its surface.
    double t = -b - std::sqrt(disc);
    if (t < 0.0 || t > maxDistance)
        return std::nullopt;
    glm::dvec3 normal = m + ray.direction * t;
    double length = glm::length(normal);
    // With a zero radius the hit is the centre itself and has no outward direction, so the normal
    // faces back along the ray.
    return PreciseRayHit{t, length > 0.0 ? normal / length : -ray.direction};
}

bool Overlaps(const Obb& a, const Obb& b)
{
    return Overlaps(ToPrecise(a), ToPrecise(b));
}

bool Overlaps(const Obb& box, const Sphere& sphere)
{
    return Overlaps(ToPrecise(box), ToPrecise(sphere));
}

bool Overlaps(const Sphere& a, const Sphere& b)
{
    return Overlaps(ToPrecise(a), ToPrecise(b));
}

bool Overlaps(const Aabb& a, const Obb& b)
{
    return Overlaps(ToPrecise(a), ToPrecise(b));
}

bool Overlaps(const Aabb& a, const Sphere& b)
{
    return Overlaps(ToPrecise(a), ToPrecise(b));
}

bool Overlaps(const Aabb& a, const Aabb& b)
{
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
           a.min.z <= b.max.z && b.min.z <= a.max.z;
}

std::optional<RayHit> Raycast(const Ray& ray, const Obb& box, float maxDistance)
{
    PreciseRay r = ToPrecise(ray);
    auto hit = Raycast(r, ToPrecise(box), maxDistance);
    return hit ? std::optional<RayHit>(ToFloat(r, *hit)) : std::nullopt;
}

std::optional<RayHit> Raycast(const Ray& ray, const Sphere& sphere, float maxDistance)
{
    PreciseRay r = ToPrecise(ray);
    auto hit = Raycast(r, ToPrecise(sphere), maxDistance);
    return hit ? std::optional<RayHit>(ToFloat(r, *hit)) : std::nullopt;
}

} // namespace platform
