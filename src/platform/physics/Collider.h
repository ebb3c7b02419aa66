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
    // Written through setters, so the physics hears of a change as it happens instead of checking
    // every collider every step.
    bool isTrigger() const { return m_IsTrigger; }
    void SetTrigger(bool isTrigger);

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
    void OnLayerChanged() override { ShapeChanged(); }

protected:
    // Its shape, trigger flag or layer changed: the next sync passes them on.
    void ShapeChanged();

private:
    friend class PhysicsSystem;
    bool m_IsTrigger = false;
    bool m_ChangeListed = false; // in the physics' list of changed colliders
    BodyHandle m_Body;
    Ref<Rigidbody> m_Rigidbody;
    // What the body was last given, so the sync passes on only what changed.
    ColliderShape m_SyncedShape;
    int m_SyncedLayer = 0;
    bool m_SyncedTrigger = false;
};

// An oriented box: centre and full size in local space.
class BoxCollider : public Collider
{
public:
    const Vector3& center() const { return m_Center; }
    void SetCenter(const Vector3& center)
    {
        m_Center = center;
        ShapeChanged();
    }
    const Vector3& size() const { return m_Size; }
    void SetSize(const Vector3& size)
    {
        m_Size = size;
        ShapeChanged();
    }
    ColliderShape shape() const override { return ColliderShape::Box(m_Center, m_Size); }

private:
    Vector3 m_Center{0.0f};
    Vector3 m_Size{1.0f};
};

// A sphere: centre and radius in local space.
class SphereCollider : public Collider
{
public:
    const Vector3& center() const { return m_Center; }
    void SetCenter(const Vector3& center)
    {
        m_Center = center;
        ShapeChanged();
    }
    float radius() const { return m_Radius; }
    void SetRadius(float radius)
    {
        m_Radius = radius;
        ShapeChanged();
    }
    ColliderShape shape() const override { return ColliderShape::Ball(m_Center, m_Radius); }

private:
    Vector3 m_Center{0.0f};
    float m_Radius = 0.5f;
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
