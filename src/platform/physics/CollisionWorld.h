#pragma once
#include "platform/physics/BodyTypes.h"
#include "platform/physics/PreciseShapes.h"
#include "platform/physics/Shapes.h"
#include "platform/physics/SweepAndPrune.h"

#include <optional>
#include <span>
#include <vector>

namespace platform
{

// The scene's colliders as plain bodies: each step moves kinematic bodies, finds the pairs that touch
// and reports those that began touching; queries by layer mask read the poses as they are now. Every
// pair needs a body on one side, so a step's work follows the bodies, not the still colliders.
class CollisionWorld
{
public:
    CollisionWorld();

    BodyHandle Add(const BodyDesc& desc);
    // Drops the body's pairs at once; its handle goes stale. False for a stale handle.
    bool Remove(BodyHandle body);
    bool IsValid(BodyHandle body) const;
    size_t BodyCount() const { return m_BodyCount; }

    // Each setter returns false, changing nothing, for a stale handle.
    bool SetPose(BodyHandle body, const BodyPose& pose);
    bool SetShape(BodyHandle body, const ColliderShape& shape);
    bool SetLayer(BodyHandle body, int layer);
    bool SetTrigger(BodyHandle body, bool isTrigger);
    // Disabling drops the body's pairs at once, so enabling it again where it touches gives a new enter.
    bool SetEnabled(BodyHandle body, bool enabled);
    bool SetHasBody(BodyHandle body, bool hasBody);
    bool SetVelocity(BodyHandle body, const glm::vec3& velocity);
    bool SetUserValue(BodyHandle body, uint64_t userValue);

    // Null for a stale handle; the pointer lasts until the next Add.
    const BodyDesc* Find(BodyHandle body) const;
    // The world-space shapes the tests use; empty for a stale handle.
    std::optional<Aabb> GetBounds(BodyHandle body) const;
    std::optional<Obb> GetWorldBox(BodyHandle body) const;
    std::optional<Sphere> GetWorldSphere(BodyHandle body) const;

    // Moves bodies with a body by velocity × dt, then finds contacts. Enters() then lists the pairs that
    // began touching, each once, sorted by slot. Handlers that disable or remove bodies while walking
    // Enters() should skip later events whose handles are no longer valid or enabled.
    void Step(float dt);
    std::span<const ContactEvent> Enters() const { return m_Enters; }
    // Whether the pair was touching at the last step (and neither side has been disabled since).
    bool IsTouching(BodyHandle a, BodyHandle b) const;

    // Queries skip disabled bodies and layers outside the mask.
    std::optional<RaycastResult> Raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                         QueryTriggers triggers = QueryTriggers::COLLIDE) const;
    // Clears out, then appends every body that touches the sphere.
    void OverlapSphere(const Sphere& sphere, uint32_t layerMask, std::vector<BodyHandle>& out,
                       QueryTriggers triggers = QueryTriggers::COLLIDE) const;
    // Fills results from the front and returns how many; bodies past its size are dropped.
    int OverlapBox(const Obb& box, std::span<BodyHandle> results, uint32_t layerMask,
                   QueryTriggers triggers = QueryTriggers::COLLIDE) const;
    int OverlapAabb(const Aabb& box, std::span<BodyHandle> results, uint32_t layerMask,
                    QueryTriggers triggers = QueryTriggers::COLLIDE) const;
    void OverlapAabb(const Aabb& box, uint32_t layerMask, std::vector<BodyHandle>& out,
                     QueryTriggers triggers = QueryTriggers::COLLIDE) const;

private:
    struct Slot
    {
        BodyDesc desc;
        uint32_t generation = 1;
        bool live = false;
        PreciseBox box;
        PreciseSphere sphere;
        Aabb bounds;
        // The matrix of the last rotation seen: most moves run along the track without turning. All
        // zero is what the identity stands for, as RotationMatrix reads it.
        glm::quat matrixOf{0.0f, 0.0f, 0.0f, 0.0f};
        glm::dmat3 rotation{1.0};
    };

    Slot* Resolve(BodyHandle body);
    const Slot* Resolve(BodyHandle body) const;
    BodyHandle HandleOf(uint32_t index) const { return {index, m_Slots[index].generation}; }
    static void UpdateWorldShape(Slot& slot);
    static uint8_t PairFlags(const BodyDesc& desc);
    bool TouchesShape(const Slot& slot, const PreciseBox* box, const PreciseSphere* sphere) const;
    bool Accepts(const Slot& slot, uint32_t layerMask, QueryTriggers triggers) const;
    // Calls fn(index) for every enabled body that passes the filter and touches the query shape.
    template <class Fn>
    void ForEachOverlap(const PreciseBox* box, const PreciseSphere* sphere, uint32_t layerMask,
                        QueryTriggers triggers, Fn&& fn) const;
    // The bodies touching the box, as many as results holds; how many were written.
    int OverlapInto(const PreciseBox& box, std::span<BodyHandle> results, uint32_t layerMask,
                    QueryTriggers triggers) const;
    // Calls fn(index) for every enabled body until it returns false.
    template <class Fn> void ForEachEnabled(Fn&& fn) const;
    // The same for the enabled bodies whose bounds may touch the box, still ones in the same order.
    template <class Fn> void ForEachNear(const Aabb& box, Fn&& fn) const;
    // An enabled body is in one of two lists: the moving ones (with a body) or the broadphase.
    void JoinBroadphase(uint32_t index);
    void LeaveLists(uint32_t index);
    void LeaveBroadphase(uint32_t index);
    // Passes a still body's new bounds or flags to the broadphase.
    void RefreshBroadphase(uint32_t index);
    void DropPairs(uint32_t index);

    std::vector<Slot> m_Slots;
    std::vector<uint32_t> m_FreeSlots;
    size_t m_BodyCount = 0;
    SweepAndPrune m_Broadphase;    // the enabled bodies without a body
    std::vector<uint32_t> m_Moving; // the enabled bodies with a body
    // Pair keys (lower slot << 32 | higher slot), sorted: the last step's contacts and this step's.
    std::vector<uint64_t> m_Touching;
    std::vector<uint64_t> m_Found;
    std::vector<ContactEvent> m_Enters;
};

} // namespace platform
