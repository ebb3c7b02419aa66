/*
 * Mirrors colliders as bodies in a CollisionWorld and turns its new contacts into OnTriggerEnter
 * calls. Moves and edits are gathered as they happen and reach the world in Sync, which FixedStep
 * runs before stepping. Each body carries its collider's packed id, and events and query results
 * are turned back into colliders through it. The query functions don't call Sync themselves, so
 * they see the poses of the last one; SyncTransforms brings them up to date.
 */
#include "platform/physics/Physics.h"

#include "platform/core/GameObject.h"
#include "platform/core/StaticReset.h"
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cassert>

namespace platform
{

namespace
{
PhysicsSystem* s_System = nullptr;
StaticReset s_Reset([] { PhysicsSystem::ResetForTests(); });

// Slot in the high half, generation in the low: slot 3, generation 2 becomes 0x0000000300000002.
// Unpack must mirror this layout.
uint64_t Pack(ObjectId id) { return (static_cast<uint64_t>(id.slot) << 32) | id.generation; }

ObjectId Unpack(uint64_t value)
{
    return {static_cast<uint32_t>(value >> 32), static_cast<uint32_t>(value & 0xFFFFFFFFu)};
}

BodyPose PoseOf(const Transform& transform)
{
    BodyPose pose;
    transform.GetWorldPose(pose.position, pose.rotation, pose.scale);
    return pose;
}
} // namespace

PhysicsSystem::PhysicsSystem()
{
    // Room for a busy run, so the lists don't grow in the middle of one.
    m_Changed.reserve(256);
    m_Events.reserve(64);
    m_QueryScratch.reserve(64);
    m_Moved.reserve(1024);
}

PhysicsSystem& PhysicsSystem::Get()
{
    if (!s_System)
        s_System = new PhysicsSystem();
    // Runs on every call, not just the one that creates the system, so AddSystem is handed the
    // same pointer many times.
    World::Get().AddSystem(s_System);
    return *s_System;
}

void PhysicsSystem::ResetForTests()
{
    delete s_System;
    s_System = nullptr;
}

Collider* PhysicsSystem::ColliderOf(uint64_t userValue)
{
    // The cast is unchecked, so userValue must be one that Register packed from a collider's id.
    // The result can be null, and callers that may meet a destroyed collider test for it.
    return static_cast<Collider*>(Object::Find(Unpack(userValue)));
}

void PhysicsSystem::Register(Collider& collider)
{
    if (m_World.IsValid(collider.m_Body))
        return;
    // Watched from before its pose is read, so any later move reaches the next sync.
    collider.transform().Watch(collider);
    BodyDesc desc;
    // The m_Synced fields record what the world was given; Sync compares against them, so they
    // have to be set together with the body.
    desc.shape = collider.m_SyncedShape = collider.shape();
    desc.pose = PoseOf(collider.transform());
    desc.layer = collider.m_SyncedLayer = collider.gameObject().layer();
    desc.isTrigger = collider.m_SyncedTrigger = collider.isTrigger();
    desc.userValue = Pack(collider.id());
    collider.m_Body = m_World.Add(desc);
}

void PhysicsSystem::Unregister(Collider& collider)
{
    if (!m_World.IsValid(collider.m_Body))
        return;
    m_World.Remove(collider.m_Body);
    collider.m_Body = {};
    collider.transform().Unwatch(collider);
    // m_Changed holds raw pointers that Sync follows, so the collider has to leave it here. The
    // flag must be true exactly while the collider is listed, since erase needs an element that
    // was found.
    if (collider.m_ChangeListed)
    {
        m_Changed.erase(std::find(m_Changed.begin(), m_Changed.end(), &collider));
        collider.m_ChangeListed = false;
    }
}

void PhysicsSystem::OnColliderChanged(Collider& collider)
{
    // An unregistered one is read whole when it registers.
    if (collider.m_ChangeListed || !m_World.IsValid(collider.m_Body))
        return;
    // The flag keeps a collider in the list once however many times it changes between syncs,
    // without a search.
    collider.m_ChangeListed = true;
    m_Changed.push_back(&collider);
}

void PhysicsSystem::AddBody(Rigidbody& body)
{
    // A body listed twice would be moved twice in each FixedStep.
    if (std::find(m_Bodies.begin(), m_Bodies.end(), &body) == m_Bodies.end())
        m_Bodies.push_back(&body);
}

void PhysicsSystem::RemoveBody(Rigidbody& body)
{
    m_Bodies.erase(std::remove(m_Bodies.begin(), m_Bodies.end(), &body), m_Bodies.end());
}

void PhysicsSystem::Sync()
{
    // Poses: only the colliders whose transforms moved since the last sync.
    Transform::TakeMoved(m_Moved);
    for (Transform* transform : m_Moved)
    {
        BodyPose pose = PoseOf(*transform);
        // Only registered colliders watch a transform.
        for (Component* watcher : transform->watchers())
        {
            assert(ComponentCast<Collider>(watcher));
            m_World.SetPose(static_cast<Collider*>(watcher)->m_Body, pose);
        }
    }
    // Shapes, layers and trigger flags: only the colliders that had one of them written.
    for (Collider* collider : m_Changed)
    {
        // Cleared so that the next change lists the collider again. The list doesn't say what
        // changed, so each property is compared with its synced copy and only real differences
        // reach the world.
        collider->m_ChangeListed = false;
        BodyHandle body = collider->m_Body;
        ColliderShape shape = collider->shape();
        if (shape != collider->m_SyncedShape)
        {
            m_World.SetShape(body, shape);
            collider->m_SyncedShape = shape;
        }
        int layer = collider->gameObject().layer();
        if (layer != collider->m_SyncedLayer)
        {
            m_World.SetLayer(body, layer);
            collider->m_SyncedLayer = layer;
        }
        if (collider->isTrigger() != collider->m_SyncedTrigger)
        {
            m_World.SetTrigger(body, collider->isTrigger());
            collider->m_SyncedTrigger = collider->isTrigger();
        }
    }
    m_Changed.clear();
}

// The order matters: bodies move first, Sync carries the new poses over, and Step then finds
// contacts at those poses. A velocity of 10 with dt 0.02 moves a body by 0.2.
void PhysicsSystem::FixedStep(float dt)
{
    for (Rigidbody* body : m_Bodies)
        if (body->velocity != Vector3(0.0f))
            body->transform().Translate(body->velocity * dt);
    Sync();
    m_World.Step(dt);
    // Handlers may destroy or disable colliders, which changes the world's list; walk a copy.
    m_Events.assign(m_World.Enters().begin(), m_World.Enters().end());
    for (const ContactEvent& contact : m_Events)
    {
        // Looked up by id for each event, because the handlers of an earlier one may have
        // destroyed or disabled either side.
        Collider* a = ColliderOf(contact.userA);
        Collider* b = ColliderOf(contact.userB);
        if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled())
            continue;
        Ref<Collider> refB = b;
        Dispatch(*a, *b);
        // The first Dispatch may have done the same, so both sides are found again before the
        // roles swap and the other object gets its call.
        a = ColliderOf(contact.userA);
        b = refB.Get();
        if (a && b && a->isActiveAndEnabled() && b->isActiveAndEnabled())
            Dispatch(*b, *a);
    }
}

// Tells the active components on the receiver's object about the contact. Their pointers are
// copied first, since a handler may change the component list during the walk.
void PhysicsSystem::Dispatch(Collider& receiver, Collider& other)
{
    m_Receivers.clear();
    for (const auto& component : receiver.gameObject().components())
        m_Receivers.push_back(component.get());
    Ref<Collider> otherRef = &other;
    for (Component* component : m_Receivers)
    {
        // Checked before each call: once a handler has destroyed the other collider, the remaining
        // components get no event.
        Collider* still = otherRef.Get();
        if (!still)
            return;
        if (Object::Find(component->id()) && component->isActiveAndEnabled())
            component->OnTriggerEnter(*still);
    }
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask)
{
    PhysicsSystem& system = PhysicsSystem::Get();
    float length = glm::length(direction);
    // Must precede the division. Normalising also keeps distances in world units: direction (0, 0,
    // 2) becomes (0, 0, 1), so a surface 5 away is reported at 5, not 2.5.
    if (length <= 0.0f)
        return false;
    auto result = system.world().Raycast(Ray{origin, direction / length}, maxDistance, layerMask);
    if (!result)
        return false;
    hit.point = result->point;
    hit.normal = result->normal;
    hit.distance = result->distance;
    hit.collider = PhysicsSystem::ColliderOf(result->userValue);
    // hit's other fields are already written by now, so its contents count only when this returns
    // true.
    return hit.collider != nullptr;
}

void Physics::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& out, uint32_t layerMask)
{
    PhysicsSystem& system = PhysicsSystem::Get();
    // A buffer shared between queries to avoid a new allocation each time; its contents last until
    // the next query that uses it.
    std::vector<BodyHandle>& bodies = system.queryScratch();
    system.world().OverlapSphere(Sphere{center, radius}, layerMask, bodies);
    out.clear();
    for (BodyHandle body : bodies)
        if (const BodyDesc* desc = system.world().Find(body))
            if (Collider* collider = PhysicsSystem::ColliderOf(desc->userValue))
                out.push_back(collider);
}

int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                                const Quaternion& orientation, uint32_t layerMask)
{
    PhysicsSystem& system = PhysicsSystem::Get();
    constexpr size_t k_Max = 64;
    BodyHandle bodies[k_Max];
    // The handles go into a fixed array on the stack, so one call gives at most 64 results: a span
    // of 10 allows 10, a span of 100 allows 64.
    size_t cap = std::min(results.size(), k_Max);
    int count = system.world().OverlapBox(Obb{center, halfExtents, orientation}, std::span(bodies, cap), layerMask);
    // Nothing is added to or removed from the world since the query, so Find resolves each handle.
    for (int i = 0; i < count; ++i)
        results[static_cast<size_t>(i)] = PhysicsSystem::ColliderOf(system.world().Find(bodies[i])->userValue);
    return count;
}

// Like OverlapBoxNonAlloc, with the same limit of 64, but for a box along the world axes. Centre
// (0, 1, 0) with half extents of 1 spans (-1, 0, -1) to (1, 2, 1); a negative half extent would
// swap min and max.
int Physics::OverlapAabbNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                                 uint32_t layerMask)
{
    PhysicsSystem& system = PhysicsSystem::Get();
    constexpr size_t k_Max = 64;
    BodyHandle bodies[k_Max];
    size_t cap = std::min(results.size(), k_Max);
    int count = system.world().OverlapAabb(Aabb{center - halfExtents, center + halfExtents}, std::span(bodies, cap),
                                           layerMask);
    for (int i = 0; i < count; ++i)
        results[static_cast<size_t>(i)] = PhysicsSystem::ColliderOf(system.world().Find(bodies[i])->userValue);
    return count;
}

// For callers that move or edit colliders and then query before the next FixedStep.
void Physics::SyncTransforms() { PhysicsSystem::Get().Sync(); }

} // namespace platform
