/*
 * Gives the engine its vector and rotation types on top of glm, with helpers for building
 * rotations and for easing values towards a target. Angles are taken in degrees and turned into
 * radians here.
 */
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace platform
{

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

// +x right, +y up, +z forward: the track runs along +z.
namespace Axis
{
inline constexpr Vector3 right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 forward{0.0f, 0.0f, 1.0f};
} // namespace Axis

inline Quaternion IdentityRotation() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

// Euler angles in degrees, applied about z, then x, then y (roll, pitch, yaw).
inline Quaternion Euler(float x, float y, float z)
{
    Quaternion qx = glm::angleAxis(glm::radians(x), Axis::right);
    Quaternion qy = glm::angleAxis(glm::radians(y), Axis::up);
    Quaternion qz = glm::angleAxis(glm::radians(z), Axis::forward);
    return qy * qx * qz;
}

// The axis may have any length but zero, which cannot be normalized.
inline Quaternion AngleAxis(float degrees, const Vector3& axis)
{
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

// The rotation whose forward axis is `forward` and whose up axis leans towards `up`.
inline Quaternion LookRotation(const Vector3& forward, const Vector3& up = Axis::up)
{
    // Too short a vector has no direction to divide out, so it gives the identity.
    float length = glm::length(forward);
    if (length < 1e-6f)
        return IdentityRotation();
    Vector3 z = forward / length;
    Vector3 x = glm::cross(up, z);
    // When up is parallel to z their cross product vanishes, so another helper axis is used. For
    // forward (0, 2, 0), z is (0, 1, 0), right takes over and x becomes (0, 0, 1).
    if (glm::length(x) < 1e-6f)
        x = glm::cross(std::abs(z.y) < 0.99f ? Axis::up : Axis::right, z);
    x = glm::normalize(x);
    // z and x are perpendicular unit vectors, so y already has length 1.
    Vector3 y = glm::cross(z, x);
    glm::mat3 basis(x, y, z);
    return glm::normalize(glm::quat_cast(basis));
}

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// t is clamped, so there is no extrapolation: Lerp(10, 20, 1.5) is 20.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }

inline float MoveTowards(float current, float target, float maxDelta)
{
    // Returning the target itself prevents overshoot: from 2 to 5 in steps of 2 gives 4, then
    // exactly 5.
    if (std::abs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

inline Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance)
{
    Vector3 delta = target - current;
    float distance = glm::length(delta);
    // The zero test keeps the division below valid even for a negative maxDistance.
    if (distance <= maxDistance || distance == 0.0f)
        return target;
    return current + delta / distance * maxDistance;
}

} // namespace platform
