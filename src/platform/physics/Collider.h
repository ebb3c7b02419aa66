#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/physics/BodyTypes.h"

namespace platform
{

class Rigidbody;

// A shape on an object that takes part in contacts and queries while enabled and active.
class Collider : public Behaviour
{
public:
    bool isTrigger = false;

    // The shape in the object's local space.
    virtual ColliderShape shape() const = 0;
    // The world-space box around the collider as of the last physics sync.
    BodyHandle body() const { return m_Body; }
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Re-reads which rigid body (if any) the collider belongs to.
    void RefreshAttachment();

private:
    friend class PhysicsSystem;
    BodyHandle m_Body;
    Ref<Rigidbody> m_Rigidbody;
    // What the body was last given, so the sync passes on only what changed.
    uint64_t m_SyncedFrame = 0;
    ColliderShape m_SyncedShape;
    int m_SyncedLayer = 0;
    bool m_SyncedTrigger = false;
};

// An oriented box: centre and full size in local space.
class BoxCollider : public Collider
{
public:
    Vector3 center{0.0f};
    Vector3 size{1.0f};
    ColliderShape shape() const override { return ColliderShape::Box(center, size); }
};

// A sphere: centre and radius in local space.
class SphereCollider : public Collider
{
public:
    Vector3 center{0.0f};
    float radius = 0.5f;
    ColliderShape shape() const override { return ColliderShape::Ball(center, radius); }
};

// Marks an object as a kinematic body: its colliders report trigger contacts, and a velocity moves it
// in the physics step.
class Rigidbody : public Behaviour
{
public:
    bool isKinematic = true;
    Vector3 velocity{0.0f};

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace platform
