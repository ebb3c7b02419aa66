/*
 * Keeps a tree of transforms, each with a local pose and a cached world frame. A changed local
 * value marks the transform and its subtree stale, and WorkOutFrame rebuilds a frame from the
 * parent's. Watched transforms that go stale gather in one shared list, which TakeMoved hands over
 * and empties. Changes to the tree itself stamp a new shape version on the ancestors.
 */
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
uint64_t s_LastFrameVersion = 0; // never reset: a version must not come back for another transform
uint64_t s_LastShapeVersion = 0;  // never reset, for the same reason

// Never deleted, so a transform destroyed during static destruction can still take itself off.
recycled::vector<Transform*>& MovedList()
{
    static auto* list = [] {
        auto* made = new recycled::vector<Transform*>();
        made->reserve(1024); // room for a busy frame, so a run does not grow it
        return made;
    }();
    return *list;
}

// Bitwise, so writing an identical NaN again counts as no change, while 0 and -0 count as
// different. T must have no padding bytes.
template <typename T>
bool SameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
} // namespace

// Otherwise TakeMoved would follow a pointer to a destroyed transform.
Transform::~Transform() { LeaveMovedList(); }

void Transform::SetLocalPosition(const Vector3& position)
{
    if (SameBits(position, m_LocalPosition))
        return;
    m_LocalPosition = position;
    MarkMoved();
}

void Transform::SetLocalRotation(const Quaternion& rotation)
{
    if (SameBits(rotation, m_LocalRotation))
        return;
    m_LocalRotation = rotation;
    MarkMoved();
}

void Transform::SetLocalScale(const Vector3& scale)
{
    if (SameBits(scale, m_LocalScale))
        return;
    m_LocalScale = scale;
    MarkMoved();
}

// Relies on a stale transform having no up-to-date descendant. WorkOutFrame keeps that true by
// fetching the parent's frame before it clears its own mark.
void Transform::MarkMoved()
{
    // A stale transform's subtree is stale already, and its watched members are listed.
    if (m_FrameStale)
        return;
    m_FrameStale = true;
    // m_MovedIndex is the place in the moved list, or -1 when not listed, so a transform is listed
    // once.
    if (!m_Watchers.empty() && m_MovedIndex < 0)
    {
        recycled::vector<Transform*>& moved = MovedList();
        m_MovedIndex = static_cast<int>(moved.size());
        moved.push_back(this);
    }
    for (Transform* child : m_Children)
        child->MarkMoved();
}

void Transform::LeaveMovedList()
{
    if (m_MovedIndex < 0)
        return;
    recycled::vector<Transform*>& moved = MovedList();
    size_t index = static_cast<size_t>(m_MovedIndex);
    // The last entry fills the gap, so removal needs no shift: when B leaves [A, B, C, D], D takes
    // index 1 and the list is [A, D, C].
    moved[index] = moved.back();
    moved[index]->m_MovedIndex = m_MovedIndex;
    moved.pop_back();
    // Must come last: when this transform is itself the last entry, the line that updates the
    // moved entry has just written its old index back.
    m_MovedIndex = -1;
}

void Transform::Watch(Component& watcher)
{
    // Up to date from here on, so that its next change marks it (a stale one is not marked again).
    if (m_Watchers.empty())
        WorldFrame();
    // Duplicates are kept, and one Unwatch removes one entry.
    m_Watchers.push_back(&watcher);
}

void Transform::Unwatch(Component& watcher)
{
    auto it = std::find(m_Watchers.begin(), m_Watchers.end(), &watcher);
    if (it == m_Watchers.end())
        return;
    m_Watchers.erase(it);
    if (m_Watchers.empty())
        LeaveMovedList();
}

// The caller receives plain pointers. A transform destroyed afterwards is not removed from out, so
// use the list before anything in it can die.
void Transform::TakeMoved(recycled::vector<Transform*>& out)
{
    out.clear();
    // The swap also trades capacity, so passing the same vector each time keeps both buffers in
    // use.
    out.swap(MovedList());
    for (Transform* transform : out)
    {
        // The old index refers to a list now handed over; left in place, it would make
        // LeaveMovedList remove the wrong entry.
        transform->m_MovedIndex = -1;
        transform->WorldFrame(); // the taker reads it, and an up-to-date one is listed again on its next move
    }
}

const Transform::WorldFrameCache& Transform::WorkOutFrame() const
{
    WorldFrameCache& frame = m_Frame;
    if (m_Parent)
    {
        const WorldFrameCache& parent = m_Parent->WorldFrame();
        frame.matrix = parent.matrix * LocalMatrix();
        frame.rotation = parent.rotation * m_LocalRotation;
        // Multiplied per axis, so any shear from a rotated child under uneven scale shows only in
        // the matrix.
        frame.scale = parent.scale * m_LocalScale;
    }
    else
    {
        frame.matrix = LocalMatrix();
        frame.rotation = m_LocalRotation;
        frame.scale = m_LocalScale;
    }
    // Each rebuild gets a fresh number, so a reader can detect a new frame by comparing versions.
    frame.version = ++s_LastFrameVersion;
    m_FrameStale = false;
    return frame;
}

Transform* Transform::GetChild(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    return m_Children[static_cast<size_t>(index)];
}

// A root returns 0, the same as a first child.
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
    m_Parent->MarkShapeChanged();
    auto& siblings = m_Parent->m_Children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // The index counts places after removal: moving A to 1 in [A, B, C] gives [B, A, C].
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling()
{
    // With three children this passes 3, which the clamp brings down to 2, the end of the list
    // without this one.
    if (m_Parent)
        SetSiblingIndex(m_Parent->childCount());
}

// Walks down one name per slash, taking the first child that matches. An empty path returns this
// transform, and a trailing slash is ignored.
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

// Counts a transform as a child of itself, which is how SetParent also refuses to parent one to
// itself.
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

// Stamps this transform and its ancestors with one new version, so a single comparison at any
// level reveals a change somewhere below.
void Transform::MarkShapeChanged()
{
    const uint64_t version = ++s_LastShapeVersion;
    for (Transform* at = this; at; at = at->m_Parent)
        at->m_SubtreeVersion = version;
}

void Transform::DetachFromParent()
{
    if (!m_Parent)
        return;
    // Done while m_Parent is still set, since the old ancestors are reached through it.
    m_Parent->MarkShapeChanged();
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
    // The world pose is read before detaching, because it depends on the old parent.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();

    DetachFromParent();
    m_Parent = parent;
    MarkMoved();
    // With m_Parent already replaced, this reaches the new ancestors; DetachFromParent has stamped
    // the old ones.
    MarkShapeChanged();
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
        // Divides out the new parent's scale: world scale 6 under a parent of 2 becomes local 3.
        // On an axis where the parent's scale is 0, the world value is kept to avoid dividing by
        // zero.
        SetLocalScale(Vector3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                              parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y,
                              parentScale.z != 0.0f ? worldScale.z / parentScale.z : worldScale.z));
    }
    // Last, once parent, scene and pose are in place.
    World::Get().RefreshActivation(object);
}

Matrix4x4 Transform::LocalMatrix() const
{
    // Translation, rotation and scale written straight into the matrix: no products for them.
    Matrix4x4 local = glm::mat4_cast(m_LocalRotation);
    // Each column is a rotated local axis, so scaling columns applies scale before rotation, as
    // translation * rotation * scale would.
    local[0] *= m_LocalScale.x;
    local[1] *= m_LocalScale.y;
    local[2] *= m_LocalScale.z;
    local[3] = Vector4(m_LocalPosition, 1.0f);
    return local;
}

Matrix4x4 Transform::localToWorldMatrix() const { return WorldFrame().matrix; }

// Works from the parent's frame without rebuilding this transform's own, which stays stale if it
// was.
void Transform::GetWorldPose(Vector3& position, Quaternion& rotation, Vector3& scale) const
{
    if (!m_Parent)
    {
        position = m_LocalPosition;
        rotation = m_LocalRotation;
        scale = m_LocalScale;
        return;
    }
    const WorldFrameCache& parent = m_Parent->WorldFrame();
    position = Vector3(parent.matrix * Vector4(m_LocalPosition, 1.0f));
    rotation = parent.rotation * m_LocalRotation;
    scale = parent.scale * m_LocalScale;
}

// Inverted anew on each call, so keep the result when converting many points.
Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const
{
    if (!m_Parent)
        return m_LocalPosition;
    return Vector3(m_Parent->WorldFrame().matrix * Vector4(m_LocalPosition, 1.0f));
}

void Transform::SetPosition(const Vector3& worldPosition)
{
    SetLocalPosition(m_Parent ? m_Parent->InverseTransformPoint(worldPosition) : worldPosition);
}

Quaternion Transform::rotation() const
{
    return m_Parent ? m_Parent->WorldFrame().rotation * m_LocalRotation : m_LocalRotation;
}

void Transform::SetRotation(const Quaternion& worldRotation)
{
    // Solves parent * local = world: under a parent yawed 90 degrees, a world yaw of 120 becomes a
    // local 30. Normalizing stops rounding errors from building up.
    SetLocalRotation(m_Parent ? glm::normalize(glm::inverse(m_Parent->rotation()) * worldRotation)
                              : worldRotation);
}

// Both setters solve against the parent alone, so neither disturbs the other's result.
void Transform::SetPositionAndRotation(const Vector3& worldPosition, const Quaternion& worldRotation)
{
    SetPosition(worldPosition);
    SetRotation(worldRotation);
}

Vector3 Transform::lossyScale() const
{
    return m_Parent ? m_Parent->WorldFrame().scale * m_LocalScale : m_LocalScale;
}

Vector3 Transform::TransformPoint(const Vector3& localPoint) const
{
    return Vector3(localToWorldMatrix() * Vector4(localPoint, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const
{
    return Vector3(worldToLocalMatrix() * Vector4(worldPoint, 1.0f));
}

// Applies rotation only, so unlike TransformPoint it ignores position and scale and keeps the
// vector's length.
Vector3 Transform::TransformDirection(const Vector3& localDirection) const { return rotation() * localDirection; }

Vector3 Transform::InverseTransformDirection(const Vector3& worldDirection) const
{
    return glm::inverse(rotation()) * worldDirection;
}

} // namespace platform
