#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform
{

// A box turned by a rotation about its centre.
struct Obb
{
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.5f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct Sphere
{
    glm::vec3 center{0.0f};
    float radius = 0.5f;
};

// A box aligned with the world axes.
struct Aabb
{
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    static Aabb FromCenter(const glm::vec3& center, const glm::vec3& halfExtents)
    {
        return {center - halfExtents, center + halfExtents};
    }
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 HalfExtents() const { return (max - min) * 0.5f; }
};

// Direction need not be unit length; a zero direction hits nothing.
struct Ray
{
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

// Where a ray enters a shape: distance along the unit direction and the outward normal there.
struct RayHit
{
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

} // namespace platform
