/*
 * Keeps colliders and rigid bodies in step with the physics as they are enabled, disabled or
 * changed. A collider registers itself, then looks up the rigid body it belongs to and tells the
 * collision world whether it has one. A rigid body that comes or goes makes the colliders below it
 * repeat that lookup.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"

namespace platform
{

Rigidbody* Collider::attachedRigidbody() const { return m_Rigidbody.Get(); }

void Collider::SetTrigger(bool isTrigger)
{
    m_IsTrigger = isTrigger;
    ShapeChanged();
}

void Collider::ShapeChanged()
{
    // One without a body is read whole when it registers.
    if (m_Body.generation != 0)
        PhysicsSystem::Get().OnColliderChanged(*this);
}

void Collider::RefreshAttachment()
{
    Rigidbody* body = gameObject().GetComponentInParent<Rigidbody>();
    // A rigid body that is found but inactive counts as none, so its colliders act as still ones.
    m_Rigidbody = body && body->isActiveAndEnabled() ? body : nullptr;
    if (PhysicsSystem::Get().world().IsValid(m_Body))
        PhysicsSystem::Get().world().SetHasBody(m_Body, m_Rigidbody.Get() != nullptr);
}

void Collider::OnEnable()
{
    // Registered first, because RefreshAttachment passes the result on only when m_Body is valid.
    PhysicsSystem::Get().Register(*this);
    RefreshAttachment();
}

void Collider::OnDisable() { PhysicsSystem::Get().Unregister(*this); }

// OnDisable makes the same call, so Unregister has to cope with a collider it has already let go.
void Collider::OnDestroy() { PhysicsSystem::Get().Unregister(*this); }

namespace
{
void RefreshCollidersBelow(Rigidbody& body)
{
    std::vector<Collider*> colliders;
    body.gameObject().GetComponentsInChildren(colliders, false);
    // Inactive colliders are skipped; they look up their rigid body in their own OnEnable.
    for (Collider* collider : colliders)
        if (collider->isActiveAndEnabled())
            collider->RefreshAttachment();
}
} // namespace

void Rigidbody::OnEnable()
{
    PhysicsSystem::Get().AddBody(*this);
    RefreshCollidersBelow(*this);
}

void Rigidbody::OnDisable()
{
    PhysicsSystem::Get().RemoveBody(*this);
    // The colliders let go of this body only if isActiveAndEnabled() is already false while
    // OnDisable runs.
    RefreshCollidersBelow(*this);
}

} // namespace platform
