/*
 * Widens float shapes to double for exact geometric tests and turns the results back into float
 * boxes. The ToPrecise overloads clean the input on the way in: sizes become non-negative,
 * directions unit length or zero, and rotations a matrix of axes. The bounds functions go the
 * other way, and all end in RoundOut, which moves each face outwards when float cannot hold it.
 * Nothing here keeps state.
 */
#include "platform/physics/PreciseShapes.h"

#include "platform/core/Bits.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace platform
{
namespace
{

// Well above double rounding, about 1e-16, and well below a float's spacing near 1, about 6e-8.
constexpr double k_SnapTolerance = 1e-12;

double Snap(double v)
{
    if (std::abs(v) < k_SnapTolerance)
        return 0.0;
    if (std::abs(std::abs(v) - 1.0) < k_SnapTolerance)
        return v > 0.0 ? 1.0 : -1.0;
    return v;
}

// The float one step from f, down or up; f is not NaN, and not the infinity in that direction. As
// std::nextafter, without the library call a moved box makes six of.
float StepDown(float f)
{
    // Zero has no sign to step by: its bits plus or minus one would not give the neighbour across
    // zero.
    if (f == 0.0f)
        return -std::numeric_limits<float>::denorm_min();
    uint32_t bits = BitCast<uint32_t>(f);
    // For one sign, float bits ordered as integers follow magnitude, so a negative value goes down
    // by adding one.
    return BitCast<float>(f > 0.0f ? bits - 1 : bits + 1);
}

float StepUp(float f)
{
    if (f == 0.0f)
        return std::numeric_limits<float>::denorm_min();
    uint32_t bits = BitCast<uint32_t>(f);
    return BitCast<float>(f > 0.0f ? bits + 1 : bits - 1);
}

float RoundDown(double v)
{
    // The cast may land on either side of v: 0.1 becomes about 0.1000000015, so it steps down
    // here, while RoundUp keeps it.
    float f = static_cast<float>(v);
    return static_cast<double>(f) > v ? StepDown(f) : f;
}

float RoundUp(double v)
{
    float f = static_cast<float>(v);
    return static_cast<double>(f) < v ? StepUp(f) : f;
}

Aabb RoundOut(const glm::dvec3& min, const glm::dvec3& max)
{
    return {{RoundDown(min.x), RoundDown(min.y), RoundDown(min.z)},
            {RoundUp(max.x), RoundUp(max.y), RoundUp(max.z)}};
}

} // namespace

glm::dmat3 RotationMatrix(const glm::quat& rotation)
{
    double w = rotation.w, x = rotation.x, y = rotation.y, z = rotation.z;
    double norm = std::sqrt(w * w + x * x + y * y + z * z);
    // Written negated so that a NaN norm also falls back to no rotation.
    if (!(norm > 0.0) || !std::isfinite(norm))
        return glm::dmat3(1.0);
    w /= norm;
    x /= norm;
    y /= norm;
    z /= norm;
    glm::dmat3 m;
    m[0] = {Snap(1.0 - 2.0 * (y * y + z * z)), Snap(2.0 * (x * y + w * z)), Snap(2.0 * (x * z - w * y))};
    m[1] = {Snap(2.0 * (x * y - w * z)), Snap(1.0 - 2.0 * (x * x + z * z)), Snap(2.0 * (y * z + w * x))};
    m[2] = {Snap(2.0 * (x * z + w * y)), Snap(2.0 * (y * z - w * x)), Snap(1.0 - 2.0 * (x * x + y * y))};
    return m;
}

PreciseBox ToPrecise(const Obb& box)
{
    return {glm::dvec3(box.center), glm::abs(glm::dvec3(box.halfExtents)), RotationMatrix(box.rotation)};
}

PreciseBox ToPrecise(const Aabb& box)
{
    glm::dvec3 min(box.min), max(box.max);
    return {(min + max) * 0.5, glm::abs(max - min) * 0.5, glm::dmat3(1.0)};
}

PreciseSphere ToPrecise(const Sphere& sphere)
{
    return {glm::dvec3(sphere.center), std::abs(static_cast<double>(sphere.radius))};
}

PreciseRay ToPrecise(const Ray& ray)
{
    glm::dvec3 direction(ray.direction);
    double length = glm::length(direction);
    return {glm::dvec3(ray.origin), length > 0.0 ? direction / length : glm::dvec3(0.0)};
}

Aabb BoundsOf(const PreciseBox& box)
{
    const glm::dmat3& a = box.axes;
    // Each axis adds its reach along x, y and z: half extents (1, 2, 3) after a quarter turn about
    // z give (2, 1, 3).
    glm::dvec3 extent = glm::abs(a[0]) * box.halfExtents.x + glm::abs(a[1]) * box.halfExtents.y +
                        glm::abs(a[2]) * box.halfExtents.z;
    return RoundOut(box.center - extent, box.center + extent);
}

Aabb BoundsOf(const PreciseSphere& sphere)
{
    glm::dvec3 r(sphere.radius);
    return RoundOut(sphere.center - r, sphere.center + r);
}

Aabb BoundsOfSegment(const glm::dvec3& from, const glm::dvec3& to)
{
    return RoundOut(glm::min(from, to), glm::max(from, to));
}

} // namespace platform
