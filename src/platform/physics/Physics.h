#pragma once
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/physics/CollisionWorld.h"

#include <span>
#include <vector>

namespace platform
{

class Collider;
class Transform;
class Rigidbody;

struct RaycastHit
{
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
};

// The physics queries the game calls, by layer mask, over the colliders as of the last physics step
// (or the last explicit sync). Triggers are included.
class Physics
{
public:
    static constexpr uint32_t k_AllLayers = 0xFFFFFFFFu;

    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                        uint32_t layerMask = k_AllLayers);
    // Every collider touching the sphere.
    static void OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& out,
                              uint32_t layerMask = k_AllLayers);
    // An oriented box by centre, half extents and rotation, into a capped buffer: returns how many were
    // written; overlaps past the buffer's size are dropped.
    static int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                                  const Quaternion& orientation = IdentityRotation(),
                                  uint32_t layerMask = k_AllLayers);
    // An axis-aligned box by centre and half extents, into a capped buffer.
    static int OverlapAabbNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                                   uint32_t layerMask = k_AllLayers);
    // Passes what moved or changed since the last sync to the collision world now (queries right after
    // moving things).
    static void SyncTransforms();
};

// Owns the collision world: in each fixed step it moves kinematic bodies, syncs collider poses, finds
// contacts and sends OnTriggerEnter to both objects of each new pair.
class PhysicsSystem : public EngineSystem
{
public:
    static PhysicsSystem& Get();
    PhysicsSystem();
    static void ResetForTests();

    CollisionWorld& world() { return m_World; }
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    // Lists a registered collider whose shape, trigger flag or layer changed, for the next sync.
    void OnColliderChanged(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);

    void Sync();
    void FixedStep(float dt) override;
    static Collider* ColliderOf(uint64_t userValue);
    // Reused by the queries that fill a list, so they allocate nothing once it has grown.
    std::vector<BodyHandle>& queryScratch() { return m_QueryScratch; }

private:
    void Dispatch(Collider& receiver, Collider& other);

    CollisionWorld m_World;
    std::vector<Collider*> m_Changed;
    recycled::vector<Transform*> m_Moved;
    std::vector<Rigidbody*> m_Bodies;
    std::vector<ContactEvent> m_Events;
    std::vector<BodyHandle> m_QueryScratch;
    std::vector<Component*> m_Receivers;
};

} // namespace platform
