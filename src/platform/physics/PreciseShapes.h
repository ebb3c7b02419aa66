#pragma once
#include "platform/physics/Shapes.h"

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace platform
{

// The shapes as the exact tests see them: float inputs widened to double, so a touching pair built
// from floats is decided by the geometry and not by rounding.
struct PreciseBox
{
    glm::dvec3 center{0.0};
    glm::dvec3 halfExtents{0.5};
    glm::dmat3 axes{1.0}; // columns: the box's own axes in world space
};

struct PreciseSphere
{
    glm::dvec3 center{0.0};
    double radius = 0.5;
};

// A zero direction stays zero and hits nothing.
struct PreciseRay
{
    glm::dvec3 origin{0.0};
    glm::dvec3 direction{0.0, 0.0, 1.0}; // unit length
};

// Normalised in double, so quarter and half turns, which a float quaternion cannot hold exactly, come
// out within double rounding; entries that close to 0 or ±1 are snapped so turned faces are exactly
// parallel to the world axes, not nearly.
glm::dmat3 RotationMatrix(const glm::quat& rotation);

PreciseBox ToPrecise(const Obb& box);
PreciseBox ToPrecise(const Aabb& box);
PreciseSphere ToPrecise(const Sphere& sphere);
PreciseRay ToPrecise(const Ray& ray);

// Rounded outwards to float, so the bounds never cut off a touching contact.
Aabb BoundsOf(const PreciseBox& box);
Aabb BoundsOf(const PreciseSphere& sphere);
// The box around a segment, rounded outwards.
Aabb BoundsOfSegment(const glm::dvec3& from, const glm::dvec3& to);

} // namespace platform
