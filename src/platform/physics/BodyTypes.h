#pragma once
#include "platform/physics/Shapes.h"

#include <cstdint>

namespace platform
{

// Names one body of a CollisionWorld: a slot index plus the slot's generation, so a handle kept after
// its body was removed is told apart from the body that reuses the slot. The default handle is invalid.
struct BodyHandle
{
    uint32_t index = 0;
    uint32_t generation = 0;

    friend bool operator==(const BodyHandle&, const BodyHandle&) = default;
};

enum class ShapeType : uint8_t
{
    BOX,
    SPHERE,
};

// A collider's shape in its object's local space, before the pose's scale.
struct ColliderShape
{
    ShapeType type = ShapeType::BOX;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f}; // box: full edge lengths
    float radius = 0.5f;  // sphere

    static ColliderShape Box(const glm::vec3& center, const glm::vec3& size)
    {
        return {ShapeType::BOX, center, size, 0.5f};
    }
    static ColliderShape Ball(const glm::vec3& center, float radius)
    {
        return {ShapeType::SPHERE, center, glm::vec3(1.0f), radius};
    }

    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

// Where the collider's object is in the world. Scale is the object's lossy world scale: a box scales per
// axis, a sphere by the largest axis.
struct BodyPose
{
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// Everything a body is made from; the component layer keeps one per collider.
struct BodyDesc
{
    ColliderShape shape;
    BodyPose pose;
    int layer = 0;
    bool isTrigger = false;
    bool enabled = true;
    // A kinematic rigid body: contacts need one on at least one side (and a trigger on at least one).
    bool hasBody = false;
    // Applied by each step to bodies that have a body.
    glm::vec3 velocity{0.0f};
    uint64_t userValue = 0;
};

// A pair that began touching in the last step; a is the body in the lower slot.
struct ContactEvent
{
    BodyHandle a;
    BodyHandle b;
    uint64_t userA = 0;
    uint64_t userB = 0;
};

enum class QueryTriggers : uint8_t
{
    COLLIDE,
    IGNORE,
};

struct RaycastResult
{
    BodyHandle body;
    uint64_t userValue = 0;
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

} // namespace platform
