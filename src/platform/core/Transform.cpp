#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

namespace platform
{

namespace
{
int s_CacheDepth = 0;
uint32_t s_LastEpoch = 0;
uint64_t s_LastFrameVersion = 0; // never reset: a version must not come back for another transform
} // namespace

Transform* Transform::GetChild(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    return m_Children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const
{
    if (!m_Parent)
        return 0;
    const auto& siblings = m_Parent->m_Children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index)
{
    if (!m_Parent)
        return;
    auto& siblings = m_Parent->m_Children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling()
{
    if (m_Parent)
        SetSiblingIndex(m_Parent->childCount());
}

Transform* Transform::Find(std::string_view path) const
{
    const Transform* current = this;
    while (!path.empty())
    {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->m_Children)
            if (child->gameObject().name == part)
            {
                next = child;
                break;
            }
        if (!next)
            return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const
{
    for (const Transform* t = this; t; t = t->m_Parent)
        if (t == &ancestor)
            return true;
    return false;
}

Transform& Transform::root()
{
    Transform* t = this;
    while (t->m_Parent)
        t = t->m_Parent;
    return *t;
}

void Transform::DetachFromParent()
{
    if (!m_Parent)
        return;
    auto& siblings = m_Parent->m_Children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    m_Parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent == m_Parent)
        return;
    if (parent && parent->IsChildOf(*this))
        return; // a cycle would detach the subtree from every scene
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();

    DetachFromParent();
    m_Parent = parent;
    GameObject& object = gameObject();
    if (parent)
    {
        parent->m_Children.push_back(this);
        object.m_Scene = parent->gameObject().m_Scene;
    }
    if (worldPositionStays)
    {
        SetPositionAndRotation(worldPosition, worldRotation);
        Vector3 parentScale = parent ? parent->lossyScale() : Vector3(1.0f);
        SetLocalScale(Vector3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                              parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y,
                              parentScale.z != 0.0f ? worldScale.z / parentScale.z : worldScale.z));
    }
    World::Get().RefreshActivation(object);
}

Matrix4x4 Transform::LocalMatrix() const
{
    // Translation, rotation and scale written straight into the matrix: no products for them.
    Matrix4x4 local = glm::mat4_cast(m_LocalRotation);
    local[0] *= m_LocalScale.x;
    local[1] *= m_LocalScale.y;
    local[2] *= m_LocalScale.z;
    local[3] = Vector4(m_LocalPosition, 1.0f);
    return local;
}

Matrix4x4 Transform::localToWorldMatrix() const
{
    Matrix4x4 matrix;
    Quaternion rotation;
    Vector3 scale;
    GetWorldFrame(matrix, rotation, scale);
    return matrix;
}

Transform::FrameCacheScope::FrameCacheScope()
{
    if (s_CacheDepth++ == 0)
    {
        if (++s_LastEpoch == 0)
            s_LastEpoch = 1;
        s_CacheEpoch = s_LastEpoch;
    }
}

Transform::FrameCacheScope::~FrameCacheScope()
{
    if (--s_CacheDepth == 0)
        s_CacheEpoch = 0;
}

namespace
{
// The three local values' bytes, one after the other.
std::array<uint64_t, 5> LocalBytes(const Transform& t)
{
    static_assert(sizeof(Vector3) * 2 + sizeof(Quaternion) == sizeof(std::array<uint64_t, 5>));
    std::array<uint64_t, 5> bytes;
    auto* out = reinterpret_cast<unsigned char*>(bytes.data());
    std::memcpy(out, &t.localPosition(), sizeof(Vector3));
    std::memcpy(out + sizeof(Vector3), &t.localRotation(), sizeof(Quaternion));
    std::memcpy(out + sizeof(Vector3) + sizeof(Quaternion), &t.localScale(), sizeof(Vector3));
    return bytes;
}
} // namespace

const Transform::CachedFrame& Transform::RecheckFrame() const
{
    CachedFrame& cached = m_CachedFrame;
    // The parent first, always: its check must be done in this scope for the next one to hold.
    const CachedFrame* parent = m_Parent ? &m_Parent->CheckedFrame() : nullptr;
    uint64_t parentVersion = parent ? parent->version : 0;
    std::array<uint64_t, 5> local = LocalBytes(*this);
    const std::array<uint64_t, 5>& seen = cached.local;
    uint64_t differs = (local[0] ^ seen[0]) | (local[1] ^ seen[1]) | (local[2] ^ seen[2]) | (local[3] ^ seen[3]) |
                       (local[4] ^ seen[4]);
    // Bit for bit: a value that reads equal but is not the same bits (-0, NaN) is worked out again.
    if (differs != 0 || cached.version == 0 || cached.parent != m_Parent || cached.parentVersion != parentVersion)
        WorkOutFrame(parent);
    cached.epoch = s_CacheEpoch;
    return cached;
}

void Transform::WorkOutFrame(const CachedFrame* parent) const
{
    CachedFrame& cached = m_CachedFrame;
    if (parent)
    {
        cached.matrix = parent->matrix * LocalMatrix();
        cached.rotation = parent->rotation * m_LocalRotation;
        cached.scale = parent->scale * m_LocalScale;
    }
    else
    {
        cached.matrix = LocalMatrix();
        cached.rotation = m_LocalRotation;
        cached.scale = m_LocalScale;
    }
    cached.version = ++s_LastFrameVersion;
    cached.local = LocalBytes(*this);
    cached.parent = m_Parent;
    cached.parentVersion = parent ? parent->version : 0;
}

void Transform::GetWorldFrame(Matrix4x4& matrix, Quaternion& rotation, Vector3& scale) const
{
    if (s_CacheEpoch != 0)
    {
        const CachedFrame& cached = CheckedFrame();
        matrix = cached.matrix;
        rotation = cached.rotation;
        scale = cached.scale;
        return;
    }
    if (!m_Parent)
    {
        matrix = LocalMatrix();
        rotation = m_LocalRotation;
        scale = m_LocalScale;
    }
    else
    {
        m_Parent->GetWorldFrame(matrix, rotation, scale);
        matrix = matrix * LocalMatrix();
        rotation = rotation * m_LocalRotation;
        scale = scale * m_LocalScale;
    }
}

void Transform::GetWorldPose(Vector3& position, Quaternion& rotation, Vector3& scale) const
{
    if (!m_Parent)
    {
        position = m_LocalPosition;
        rotation = m_LocalRotation;
        scale = m_LocalScale;
        return;
    }
    Matrix4x4 parentMatrix;
    m_Parent->GetWorldFrame(parentMatrix, rotation, scale);
    position = Vector3(parentMatrix * Vector4(m_LocalPosition, 1.0f));
    rotation = rotation * m_LocalRotation;
    scale = scale * m_LocalScale;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const
{
    if (!m_Parent)
        return m_LocalPosition;
    return Vector3(m_Parent->localToWorldMatrix() * Vector4(m_LocalPosition, 1.0f));
}

void Transform::SetPosition(const Vector3& worldPosition)
{
    SetLocalPosition(m_Parent ? m_Parent->InverseTransformPoint(worldPosition) : worldPosition);
}

Quaternion Transform::rotation() const
{
    return m_Parent ? m_Parent->rotation() * m_LocalRotation : m_LocalRotation;
}

void Transform::SetRotation(const Quaternion& worldRotation)
{
    SetLocalRotation(m_Parent ? glm::normalize(glm::inverse(m_Parent->rotation()) * worldRotation)
                              : worldRotation);
}

void Transform::SetPositionAndRotation(const Vector3& worldPosition, const Quaternion& worldRotation)
{
    SetPosition(worldPosition);
    SetRotation(worldRotation);
}

Vector3 Transform::lossyScale() const
{
    return m_Parent ? m_Parent->lossyScale() * m_LocalScale : m_LocalScale;
}

Vector3 Transform::TransformPoint(const Vector3& localPoint) const
{
    return Vector3(localToWorldMatrix() * Vector4(localPoint, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const
{
    return Vector3(worldToLocalMatrix() * Vector4(worldPoint, 1.0f));
}

Vector3 Transform::TransformDirection(const Vector3& localDirection) const { return rotation() * localDirection; }

Vector3 Transform::InverseTransformDirection(const Vector3& worldDirection) const
{
    return glm::inverse(rotation()) * worldDirection;
}

} // namespace platform
