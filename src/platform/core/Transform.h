#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <array>
#include <string_view>
#include <vector>

namespace platform
{

// Placement of a game object relative to its parent, and the ordered list of its children.
class Transform : public Component
{
public:
    ~Transform() override;
    // The placement relative to the parent. Written only through the setters, so the world frames
    // below a transform and the physics hear of each change as it happens; writing the value a field
    // already holds (bit for bit) changes nothing.
    const Vector3& localPosition() const { return m_LocalPosition; }
    void SetLocalPosition(const Vector3& position);
    const Quaternion& localRotation() const { return m_LocalRotation; }
    void SetLocalRotation(const Quaternion& rotation);
    const Vector3& localScale() const { return m_LocalScale; }
    void SetLocalScale(const Vector3& scale);

    Transform* parent() const { return m_Parent; }
    // Keeps the world placement when worldPositionStays, otherwise keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    int childCount() const { return static_cast<int>(m_Children.size()); }
    Transform* GetChild(int index) const;
    const recycled::vector<Transform*>& children() const { return m_Children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // The first direct child with that name, or a path "a/b/c" below this one; null when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& root();

    Vector3 position() const;
    void SetPosition(const Vector3& worldPosition);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& worldRotation);
    void SetPositionAndRotation(const Vector3& worldPosition, const Quaternion& worldRotation);
    Vector3 lossyScale() const;
    // position(), rotation() and lossyScale() from one walk up the parents.
    void GetWorldPose(Vector3& position, Quaternion& rotation, Vector3& scale) const;

    // A number that changes whenever the world frame changed: for copying poses only when they moved.
    // Never 0, and never reused by another transform.
    uint64_t worldFrameVersion() const { return WorldFrame().version; }
    // A number that changes whenever the shape of this subtree does: a child added, removed or
    // reordered, an object's active flag, layer or components, here or anywhere below. For walks that
    // keep what they found. Never reused, so a new child under an old address still reads as new.
    uint64_t subtreeVersion() const { return m_SubtreeVersion; }

    // A watched transform joins the moved list when its world frame changes (its own write, a
    // parent's, a new parent), once until taken: so a sync visits only what moved. The watchers are
    // components of its own object (the physics' colliders), each watching once until it unwatches.
    void Watch(Component& watcher);
    void Unwatch(Component& watcher);
    const recycled::vector<Component*>& watchers() const { return m_Watchers; }
    // The watched transforms moved since the last call, in the order they moved; the list is emptied.
    static void TakeMoved(recycled::vector<Transform*>& out);

    Vector3 right() const { return rotation() * Axis::right; }
    Vector3 up() const { return rotation() * Axis::up; }
    Vector3 forward() const { return rotation() * Axis::forward; }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& localPoint) const;
    Vector3 InverseTransformPoint(const Vector3& worldPoint) const;
    Vector3 TransformDirection(const Vector3& localDirection) const;
    Vector3 InverseTransformDirection(const Vector3& worldDirection) const;

    void Translate(const Vector3& worldOffset) { SetPosition(position() + worldOffset); }
    void Rotate(const Vector3& eulerDegrees)
    {
        SetLocalRotation(m_LocalRotation * Euler(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z));
    }

private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();
    Matrix4x4 LocalMatrix() const;
    void MarkShapeChanged();

    struct WorldFrameCache
    {
        uint64_t version = 0;
        Matrix4x4 matrix{1.0f};
        Quaternion rotation = IdentityRotation();
        Vector3 scale{1.0f};
    };
    // Kept up to date on demand: a write marks the transform and everything below it, and a read works
    // out only what is marked, parents first. A marked transform's children are always marked too.
    const WorldFrameCache& WorldFrame() const { return m_FrameStale ? WorkOutFrame() : m_Frame; }
    const WorldFrameCache& WorkOutFrame() const;
    void MarkMoved();
    void LeaveMovedList();

    mutable WorldFrameCache m_Frame;
    mutable bool m_FrameStale = true;
    recycled::vector<Component*> m_Watchers;
    int m_MovedIndex = -1; // in the moved list, or -1
    Vector3 m_LocalPosition{0.0f};
    Quaternion m_LocalRotation = IdentityRotation();
    Vector3 m_LocalScale{1.0f};
    Transform* m_Parent = nullptr;
    recycled::vector<Transform*> m_Children;
    uint64_t m_SubtreeVersion = 0;
};

} // namespace platform
