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
    // The placement relative to the parent. Written only through the setters, so the world frames
    // below a transform and the physics hear of each change as it happens.
    const Vector3& localPosition() const { return m_LocalPosition; }
    void SetLocalPosition(const Vector3& position) { m_LocalPosition = position; }
    const Quaternion& localRotation() const { return m_LocalRotation; }
    void SetLocalRotation(const Quaternion& rotation) { m_LocalRotation = rotation; }
    const Vector3& localScale() const { return m_LocalScale; }
    void SetLocalScale(const Vector3& scale) { m_LocalScale = scale; }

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

    // While one is open, GetWorldPose works out each parent's world frame once and reuses it: for a
    // walk over many transforms during which none of them moves (the physics sync). A frame worked out
    // in an earlier scope is kept while its own and its parents' local values stay as they were.
    class FrameCacheScope
    {
    public:
        FrameCacheScope();
        ~FrameCacheScope();
        FrameCacheScope(const FrameCacheScope&) = delete;
        FrameCacheScope& operator=(const FrameCacheScope&) = delete;
    };

    // A number that changes whenever the world frame may have changed: for copying poses only when
    // they moved. Never 0, and never reused by another transform.
    uint64_t worldFrameVersion() const
    {
        if (s_CacheEpoch != 0)
            return CheckedFrame().version;
        FrameCacheScope scope;
        return CheckedFrame().version;
    }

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
    void GetWorldFrame(Matrix4x4& matrix, Quaternion& rotation, Vector3& scale) const;

    struct CachedFrame
    {
        uint32_t epoch = 0;   // the cache scope it was last checked in; 0 never matches an open one
        uint64_t version = 0; // 0 until worked out
        // What it was worked out from: the local values' bytes, compared as they lie.
        std::array<uint64_t, 5> local{};
        const Transform* parent = nullptr;
        uint64_t parentVersion = 0;
        // The world frame.
        Matrix4x4 matrix{1.0f};
        Quaternion rotation = IdentityRotation();
        Vector3 scale{1.0f};
    };
    // Inside a cache scope only.
    const CachedFrame& CheckedFrame() const
    {
        return m_CachedFrame.epoch == s_CacheEpoch ? m_CachedFrame : RecheckFrame();
    }
    const CachedFrame& RecheckFrame() const;
    void WorkOutFrame(const CachedFrame* parent) const;
    static inline uint32_t s_CacheEpoch = 0; // of the open cache scope, or 0
    mutable CachedFrame m_CachedFrame;
    Vector3 m_LocalPosition{0.0f};
    Quaternion m_LocalRotation = IdentityRotation();
    Vector3 m_LocalScale{1.0f};
    Transform* m_Parent = nullptr;
    recycled::vector<Transform*> m_Children;
};

} // namespace platform
