/*
 * Stores bodies in reusable slots, finds the pairs that begin to touch in each step, and answers
 * ray and overlap queries. An enabled body is either in m_Moving, if it has a rigid body, or in
 * m_Broadphase, if it stands still; the setters keep that split true. Step moves the first group,
 * tests it against itself and the still bodies, and compares the sorted result with m_Touching to
 * find new contacts. Queries look through both groups and filter by layer and trigger flag.
 * Handles are checked against the slot's generation before use.
 */
#include "platform/physics/CollisionWorld.h"

#include "platform/physics/Intersection.h"
#include "platform/physics/LayerMask.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace platform
{
namespace
{

// PairFlags packs these bits, and the broadphase entry carries a copy, so Step can turn a pair
// away without reading the still body's slot.
constexpr uint8_t k_FlagHasBody = 1;
constexpr uint8_t k_FlagTrigger = 2;
constexpr size_t k_InitialCapacity = 512;

// Puts the lower slot in the high half, so both orders give one key: slots 7 and 3 give
// 0x0000000300000007 either way. Sorted keys therefore run by lower slot, then by higher.
uint64_t PairKey(uint32_t a, uint32_t b)
{
    if (a > b)
        std::swap(a, b);
    return (uint64_t(a) << 32) | b;
}

bool SamePose(const BodyPose& a, const BodyPose& b)
{
    return a.position == b.position && a.rotation == b.rotation && a.scale == b.scale;
}

int CheckedLayer(int layer)
{
    // With asserts compiled out the layer is clamped, so Accepts does not ask for the bit of a
    // layer out of range.
    assert(layer >= 0 && layer < LayerMask::k_LayerCount);
    return std::clamp(layer, 0, LayerMask::k_LayerCount - 1);
}

} // namespace

CollisionWorld::CollisionWorld()
{
    // Room for a run's worth of bodies and contacts up front, so steps do not grow buffers later.
    m_Slots.reserve(k_InitialCapacity);
    m_FreeSlots.reserve(k_InitialCapacity);
    m_Broadphase.Reserve(k_InitialCapacity);
    m_Moving.reserve(64);
    m_Touching.reserve(k_InitialCapacity);
    m_Found.reserve(k_InitialCapacity);
    m_Enters.reserve(k_InitialCapacity);
}

// Reuses the slot freed last, if there is one. The slot keeps the generation that Remove raised,
// so handles to its former body stay invalid.
BodyHandle CollisionWorld::Add(const BodyDesc& desc)
{
    uint32_t index;
    if (!m_FreeSlots.empty())
    {
        index = m_FreeSlots.back();
        m_FreeSlots.pop_back();
    }
    else
    {
        index = static_cast<uint32_t>(m_Slots.size());
        m_Slots.emplace_back();
    }
    // Taken only after emplace_back, which may move the slots.
    Slot& slot = m_Slots[index];
    slot.desc = desc;
    slot.desc.layer = CheckedLayer(desc.layer);
    slot.live = true;
    // Must come before JoinBroadphase, which hands the computed bounds to the broadphase.
    UpdateWorldShape(slot);
    ++m_BodyCount;
    if (slot.desc.enabled)
        JoinBroadphase(index);
    return HandleOf(index);
}

bool CollisionWorld::Remove(BodyHandle body)
{
    Slot* slot = Resolve(body);
    if (!slot)
        return false;
    // A disabled body has already left the lists and lost its pairs.
    if (slot->desc.enabled)
        LeaveBroadphase(body.index);
    slot->live = false;
    // Skips 0 when the counter wraps (0xFFFFFFFF goes to 1), because a default handle has
    // generation 0 and must not match a slot.
    if (++slot->generation == 0)
        slot->generation = 1;
    m_FreeSlots.push_back(body.index);
    --m_BodyCount;
    return true;
}

bool CollisionWorld::IsValid(BodyHandle body) const
{
    return Resolve(body) != nullptr;
}

bool CollisionWorld::SetPose(BodyHandle body, const BodyPose& pose)
{
    Slot* slot = Resolve(body);
    if (!slot)
        return false;
    // The component layer copies every pose in before each step; most have not moved.
    if (SamePose(slot->desc.pose, pose))
        return true;
    slot->desc.pose = pose;
    UpdateWorldShape(*slot);
    RefreshBroadphase(body.index);
    return true;
}

bool CollisionWorld::SetShape(BodyHandle body, const ColliderShape& shape)
{
    Slot* slot = Resolve(body);
    if (!slot)
        return false;
    if (slot->desc.shape == shape)
        return true;
    slot->desc.shape = shape;
    UpdateWorldShape(*slot);
    RefreshBroadphase(body.index);
    return true;
}

// No broadphase refresh is needed: layers matter only to queries, which read them from the slot.
// Contacts in Step ignore them.
bool CollisionWorld::SetLayer(BodyHandle body, int layer)
{
    Slot* slot = Resolve(body);
    if (!slot)
        return false;
    slot->desc.layer = CheckedLayer(layer);
    return true;
}

bool CollisionWorld::SetTrigger(BodyHandle body, bool isTrigger)
{
    Slot* slot = Resolve(body);
    if (!slot)
        return false;
    slot->desc.isTrigger = isTrigger;
    // The broadphase entry holds its own copy of the trigger flag, which would otherwise go stale.
    RefreshBroadphase(body.index);
    return true;
}

// Disabling drops the body's pairs, so if it is enabled again while still overlapping, the next
// step reports the contact as new.
bool CollisionWorld::SetEnabled(BodyHandle body, bool enabled)
{
    Slot* slot = Resolve(body);
    if (!slot)
        return false;
    // Also guards the lists: joining twice would put a body into m_Moving twice.
    if (slot->desc.enabled == enabled)
        return true;
    slot->desc.enabled = enabled;
    if (enabled)
        JoinBroadphase(body.index);
    else
        LeaveBroadphase(body.index);
    return true;
}

bool CollisionWorld::SetHasBody(BodyHandle body, bool hasBody)
{
    Slot* slot = Resolve(body);
    if (!slot)
        return false;
    if (slot->desc.hasBody == hasBody)
        return true;
    // Moves between the still bodies and the moving ones; its pairs stand until the next step.
    if (slot->desc.enabled)
        LeaveLists(body.index);
    // Has to change between the two calls: LeaveLists picks the list by the old value,
    // JoinBroadphase by the new one.
    slot->desc.hasBody = hasBody;
    if (slot->desc.enabled)
        JoinBroadphase(body.index);
    return true;
}

// Stored for any body, but Step moves only enabled ones that have a rigid body.
bool CollisionWorld::SetVelocity(BodyHandle body, const glm::vec3& velocity)
{
    Slot* slot = Resolve(body);
    if (!slot)
        return false;
    slot->desc.velocity = velocity;
    return true;
}

bool CollisionWorld::SetUserValue(BodyHandle body, uint64_t userValue)
{
    Slot* slot = Resolve(body);
    if (!slot)
        return false;
    slot->desc.userValue = userValue;
    return true;
}

// The pointer leads into m_Slots: a later Add may move the slots, and Remove frees this one for
// reuse, so it should not be kept.
const BodyDesc* CollisionWorld::Find(BodyHandle body) const
{
    const Slot* slot = Resolve(body);
    return slot ? &slot->desc : nullptr;
}

std::optional<Aabb> CollisionWorld::GetBounds(BodyHandle body) const
{
    const Slot* slot = Resolve(body);
    return slot ? std::optional<Aabb>(slot->bounds) : std::nullopt;
}

std::optional<Obb> CollisionWorld::GetWorldBox(BodyHandle body) const
{
    const Slot* slot = Resolve(body);
    if (!slot || slot->desc.shape.type != ShapeType::BOX)
        return std::nullopt;
    // Shapes are kept in double precision and narrowed to float only for the caller.
    return Obb{glm::vec3(slot->box.center), glm::vec3(slot->box.halfExtents),
               glm::quat_cast(glm::mat3(slot->box.axes))};
}

std::optional<Sphere> CollisionWorld::GetWorldSphere(BodyHandle body) const
{
    const Slot* slot = Resolve(body);
    if (!slot || slot->desc.shape.type != ShapeType::SPHERE)
        return std::nullopt;
    return Sphere{glm::vec3(slot->sphere.center), static_cast<float>(slot->sphere.radius)};
}

// Moves the bodies, collects the touching pairs, then reports the new ones in m_Enters. Pairs that
// stopped touching just drop out of m_Touching, without an event.
void CollisionWorld::Step(float dt)
{
    assert(dt >= 0.0f);
    // Only bodies with a body move here, and every pair needs one: the still bodies are searched, never
    // walked.
    for (uint32_t index : m_Moving)
    {
        Slot& slot = m_Slots[index];
        if (slot.desc.velocity != glm::vec3(0.0f) && dt > 0.0f)
        {
            // Moving bodies are not in the broadphase, so updating the slot is enough. A velocity
            // of (2, 0, 0) with dt 0.5 shifts the body by 1 along x.
            slot.desc.pose.position += slot.desc.velocity * dt;
            UpdateWorldShape(slot);
        }
    }
    m_Broadphase.Sort();

    m_Found.clear();
    auto test = [this](uint32_t a, uint8_t flagsA, uint32_t b, uint8_t flagsB) {
        // The first body comes from m_Moving, so the pair already has its rigid body, and only the
        // trigger is left to check.
        if (!((flagsA | flagsB) & k_FlagTrigger))
            return;
        const Slot& sa = m_Slots[a];
        const Slot& sb = m_Slots[b];
        bool touching = sb.desc.shape.type == ShapeType::BOX ? TouchesShape(sa, &sb.box, nullptr)
                                                             : TouchesShape(sa, nullptr, &sb.sphere);
        if (touching)
            m_Found.push_back(PairKey(a, b));
    };
    for (size_t i = 0; i < m_Moving.size(); ++i)
    {
        const uint32_t a = m_Moving[i];
        const Slot& sa = m_Slots[a];
        const uint8_t flagsA = PairFlags(sa.desc);
        // Starting at i + 1 tests two moving bodies once and keeps a body from meeting itself.
        // Pairs with a still body are found from the moving side alone.
        for (size_t j = i + 1; j < m_Moving.size(); ++j)
        {
            const Slot& sb = m_Slots[m_Moving[j]];
            if (Overlaps(sa.bounds, sb.bounds))
                test(a, flagsA, m_Moving[j], PairFlags(sb.desc));
        }
        m_Broadphase.ForEachTouching(sa.bounds, [&](const SweepAndPrune::Entry& entry) {
            test(a, flagsA, entry.body, entry.flags);
        });
    }
    // The merge below needs ascending keys, and so does the binary search in IsTouching once this
    // list becomes m_Touching.
    std::sort(m_Found.begin(), m_Found.end());

    // Enters are the pairs found now that were not touching at the last step.
    m_Enters.clear();
    auto previous = m_Touching.begin();
    // Walks both sorted lists side by side. If the last step had keys 3 and 7 and this one has 3,
    // 5, 7 and 9, then 3 and 7 are matched and skipped, while 5 and 9 are reported.
    for (uint64_t key : m_Found)
    {
        while (previous != m_Touching.end() && *previous < key)
            ++previous;
        if (previous != m_Touching.end() && *previous == key)
            continue;
        // The high half is the lower slot, which is what makes it a in the event.
        uint32_t a = static_cast<uint32_t>(key >> 32), b = static_cast<uint32_t>(key);
        m_Enters.push_back({HandleOf(a), HandleOf(b), m_Slots[a].desc.userValue, m_Slots[b].desc.userValue});
    }
    // This step's pairs become the reference for the next one, and the old buffer is kept for
    // reuse.
    std::swap(m_Touching, m_Found);
}

// Answers as of the last step: moving a body since then changes nothing, but disabling or removing
// it ends its pairs.
bool CollisionWorld::IsTouching(BodyHandle a, BodyHandle b) const
{
    if (!IsValid(a) || !IsValid(b))
        return false;
    return std::binary_search(m_Touching.begin(), m_Touching.end(), PairKey(a.index, b.index));
}

// Finds the nearest accepted hit. A finite distance limits the still bodies tried to those near
// the segment; an infinite one gives no usable box, so the enabled bodies are walked instead.
std::optional<RaycastResult> CollisionWorld::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                                     QueryTriggers triggers) const
{
    PreciseRay precise = ToPrecise(ray);
    // Written as a negated comparison so that a NaN distance is turned away too.
    if (precise.direction == glm::dvec3(0.0) || !(maxDistance >= 0.0f))
        return std::nullopt;
    // Shrinks with each nearer hit and is passed on as the limit for the bodies that follow.
    double best = maxDistance;
    std::optional<PreciseRayHit> bestHit;
    uint32_t bestBody = 0;
    auto test = [&](uint32_t index) {
        const Slot& slot = m_Slots[index];
        if (!Accepts(slot, layerMask, triggers))
            return true;
        auto hit = slot.desc.shape.type == ShapeType::BOX ? platform::Raycast(precise, slot.box, best)
                                                          : platform::Raycast(precise, slot.sphere, best);
        // Equal distances go to the lower slot, so the answer does not hang on the broadphase order.
        if (hit && (!bestHit || hit->distance < best || (hit->distance == best && index < bestBody)))
        {
            best = hit->distance;
            bestHit = hit;
            bestBody = index;
        }
        // Goes on even after a hit, since a later body may be nearer.
        return true;
    };
    // A hit lies on the segment up to maxDistance and inside the body's bounds, so only bodies whose
    // bounds touch the segment's box are tried; the answer does not hang on the order they are tried in.
    if (std::isfinite(maxDistance))
        ForEachNear(BoundsOfSegment(precise.origin, precise.origin + precise.direction * double(maxDistance)), test);
    else
        ForEachEnabled(test);
    if (!bestHit)
        return std::nullopt;
    const Slot& slot = m_Slots[bestBody];
    return RaycastResult{HandleOf(bestBody), slot.desc.userValue, static_cast<float>(bestHit->distance),
                         glm::vec3(precise.origin + precise.direction * bestHit->distance),
                         glm::vec3(bestHit->normal)};
}

void CollisionWorld::OverlapSphere(const Sphere& sphere, uint32_t layerMask, std::vector<BodyHandle>& out,
                                   QueryTriggers triggers) const
{
    out.clear();
    PreciseSphere precise = ToPrecise(sphere);
    ForEachOverlap(nullptr, &precise, layerMask, triggers, [&](uint32_t index) {
        out.push_back(HandleOf(index));
        return true;
    });
}

int CollisionWorld::OverlapBox(const Obb& box, std::span<BodyHandle> results, uint32_t layerMask,
                               QueryTriggers triggers) const
{
    return OverlapInto(ToPrecise(box), results, layerMask, triggers);
}

int CollisionWorld::OverlapAabb(const Aabb& box, std::span<BodyHandle> results, uint32_t layerMask,
                                QueryTriggers triggers) const
{
    return OverlapInto(ToPrecise(box), results, layerMask, triggers);
}

int CollisionWorld::OverlapInto(const PreciseBox& box, std::span<BodyHandle> results, uint32_t layerMask,
                                QueryTriggers triggers) const
{
    // The callback writes before it checks for room, so an empty span must not get that far.
    if (results.empty())
        return 0;
    size_t count = 0;
    ForEachOverlap(&box, nullptr, layerMask, triggers, [&](uint32_t index) {
        results[count++] = HandleOf(index);
        // Stops the walk when the span is full. With room for 2 and 5 bodies overlapping the
        // result is 2, and which two depends on the walk's order.
        return count < results.size();
    });
    return static_cast<int>(count);
}

void CollisionWorld::OverlapAabb(const Aabb& box, uint32_t layerMask, std::vector<BodyHandle>& out,
                                 QueryTriggers triggers) const
{
    out.clear();
    PreciseBox precise = ToPrecise(box);
    ForEachOverlap(&precise, nullptr, layerMask, triggers, [&](uint32_t index) {
        out.push_back(HandleOf(index));
        return true;
    });
}

CollisionWorld::Slot* CollisionWorld::Resolve(BodyHandle body)
{
    // Casting const away is allowed here because this overload runs only on a non-const world.
    return const_cast<Slot*>(std::as_const(*this).Resolve(body));
}

const CollisionWorld::Slot* CollisionWorld::Resolve(BodyHandle body) const
{
    if (body.index >= m_Slots.size())
        return nullptr;
    const Slot& slot = m_Slots[body.index];
    // A removed body fails on live, and a handle to an earlier body of a reused slot fails on
    // generation.
    return slot.live && slot.generation == body.generation ? &slot : nullptr;
}

// Recomputes the double-precision shape and its bounds from desc. It does not tell the broadphase,
// so for an enabled still body the caller follows up with RefreshBroadphase.
void CollisionWorld::UpdateWorldShape(Slot& slot)
{
    const BodyPose& pose = slot.desc.pose;
    const ColliderShape& shape = slot.desc.shape;
    // The matrix is cached with the quaternion it was made from, so a body that only shifts or
    // scales does not rebuild it.
    if (!(pose.rotation == slot.matrixOf))
    {
        slot.rotation = RotationMatrix(pose.rotation);
        slot.matrixOf = pose.rotation;
    }
    const glm::dmat3& rotation = slot.rotation;
    glm::dvec3 scale(pose.scale);
    // The local centre is scaled, then rotated, then moved. Without rotation, a centre at x = 1
    // with scale 2 on an object at x = 10 ends up at 12.
    glm::dvec3 center = glm::dvec3(pose.position) + rotation * (glm::dvec3(shape.center) * scale);
    if (shape.type == ShapeType::BOX)
    {
        // The absolute value keeps a mirrored object's extents positive: size 2 at scale -3 gives
        // a half extent of 3.
        slot.box = {center, glm::abs(glm::dvec3(shape.size) * scale) * 0.5, rotation};
        slot.bounds = BoundsOf(slot.box);
    }
    else
    {
        glm::dvec3 s = glm::abs(scale);
        // A radius of 0.5 at scale (1, -4, 2) becomes 2, since the largest absolute factor is 4.
        slot.sphere = {center, std::abs(double(shape.radius)) * std::max({s.x, s.y, s.z})};
        slot.bounds = BoundsOf(slot.sphere);
    }
}

uint8_t CollisionWorld::PairFlags(const BodyDesc& desc)
{
    return (desc.hasBody ? k_FlagHasBody : 0) | (desc.isTrigger ? k_FlagTrigger : 0);
}

// Tests the slot against whichever of the two pointers is set. One must be non-null: without a
// box, the sphere is dereferenced unchecked.
bool CollisionWorld::TouchesShape(const Slot& slot, const PreciseBox* box, const PreciseSphere* sphere) const
{
    if (slot.desc.shape.type == ShapeType::BOX)
        return box ? Overlaps(slot.box, *box) : Overlaps(slot.box, *sphere);
    return box ? Overlaps(*box, slot.sphere) : Overlaps(slot.sphere, *sphere);
}

bool CollisionWorld::Accepts(const Slot& slot, uint32_t layerMask, QueryTriggers triggers) const
{
    if (!(layerMask & LayerMask::Bit(slot.desc.layer)))
        return false;
    return !(triggers == QueryTriggers::IGNORE && slot.desc.isTrigger);
}

// Calls fn for accepted bodies that really touch the shape, until fn returns false. Either box or
// sphere is given, as in TouchesShape.
template <class Fn>
void CollisionWorld::ForEachOverlap(const PreciseBox* box, const PreciseSphere* sphere, uint32_t layerMask,
                                    QueryTriggers triggers, Fn&& fn) const
{
    Aabb bounds = box ? BoundsOf(*box) : BoundsOf(*sphere);
    ForEachNear(bounds, [&](uint32_t index) {
        const Slot& slot = m_Slots[index];
        // The bounds are compared here because ForEachNear passes the moving bodies on without
        // looking at their position.
        if (!Accepts(slot, layerMask, triggers) || !Overlaps(bounds, slot.bounds))
            return true;
        // A body that does not touch keeps the walk going; for one that does, fn decides.
        return !TouchesShape(slot, box, sphere) || fn(index);
    });
}

template <class Fn>
void CollisionWorld::ForEachEnabled(Fn&& fn) const
{
    // Erased entries can still be in the list, so they are skipped by their mark.
    for (const SweepAndPrune::Entry& entry : m_Broadphase.Entries())
        if (!entry.erased && !fn(entry.body))
            return;
    for (uint32_t index : m_Moving)
        if (!fn(index))
            return;
}

// Visits the still bodies near the box, then all the moving ones, near or not, so fn must do its
// own exact test.
template <class Fn>
void CollisionWorld::ForEachNear(const Aabb& box, Fn&& fn) const
{
    // False means fn asked to stop. The moving bodies must then be left out too, or OverlapInto
    // would write past its full span.
    if (!m_Broadphase.ForEachTouchingWhile(box, [&](const SweepAndPrune::Entry& entry) { return fn(entry.body); }))
        return;
    for (uint32_t index : m_Moving)
        if (!fn(index))
            return;
}

// Expects current bounds in the slot and a body that is in neither list yet.
void CollisionWorld::JoinBroadphase(uint32_t index)
{
    const Slot& slot = m_Slots[index];
    if (slot.desc.hasBody)
        m_Moving.push_back(index);
    else
        m_Broadphase.Insert(index, slot.bounds, PairFlags(slot.desc));
}

// Reads hasBody to find the list, so it must run before that flag changes. The body's pairs are
// left in place, which lets SetHasBody switch lists without reporting old contacts again.
void CollisionWorld::LeaveLists(uint32_t index)
{
    if (m_Slots[index].desc.hasBody)
        std::erase(m_Moving, index);
    else
        m_Broadphase.Erase(index);
}

void CollisionWorld::LeaveBroadphase(uint32_t index)
{
    LeaveLists(index);
    DropPairs(index);
}

// Needed only for enabled still bodies. Step reads a moving body's bounds straight from its slot,
// and a disabled body hands over its current bounds when it joins again.
void CollisionWorld::RefreshBroadphase(uint32_t index)
{
    const Slot& slot = m_Slots[index];
    if (slot.desc.enabled && !slot.desc.hasBody)
        m_Broadphase.Update(index, slot.bounds, PairFlags(slot.desc));
}

// Without this, a new body in the same slot would inherit the old one's pairs and its first
// contacts would not be reported. Erasing in place keeps m_Touching sorted.
void CollisionWorld::DropPairs(uint32_t index)
{
    std::erase_if(m_Touching, [index](uint64_t key) {
        return static_cast<uint32_t>(key >> 32) == index || static_cast<uint32_t>(key) == index;
    });
}

} // namespace platform
