#pragma once
#include "platform/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace platform
{

// The broadphase of the bodies that stand still between steps: entries sorted along the track axis (z),
// searched by box. A body's bounds are passed in only when they change, and the order is mended at the
// next Sort, so a scene that stands still costs nothing a step.
class SweepAndPrune
{
public:
    struct Entry
    {
        Aabb bounds;
        uint32_t body = 0;
        uint8_t flags = 0; // the owner's, carried along for its pair filter
        bool moved = false; // listed for the next Sort
        bool erased = false; // gone, but kept in the order until enough have gone, touching nothing
    };

    // The new entry joins the order at the next Sort.
    void Insert(uint32_t body, const Aabb& bounds, uint8_t flags);
    // The entry is marked erased where it stands and leaves the list later, many at once.
    void Erase(uint32_t body);
    // New bounds or flags for a body already in; false when it is not.
    bool Update(uint32_t body, const Aabb& bounds, uint8_t flags);
    void Clear();
    void Reserve(size_t count);

    // In order after a Sort; erased ones may still be among them.
    std::span<const Entry> Entries() const { return m_Entries; }

    // Cheap when nothing changed since the last one.
    void Sort();

    // Calls fn(entry) for every entry whose bounds touch box, in the entries' order. Between Sorts it
    // searches the part still in order and walks the rest.
    template <class Fn> void ForEachTouching(const Aabb& box, Fn&& fn) const
    {
        ForEachTouchingWhile(box, [&](const Entry& entry) {
            fn(entry);
            return true;
        });
    }

    // The same, in the entries' order, until fn returns false; returns false when it did.
    template <class Fn> bool ForEachTouchingWhile(const Aabb& box, Fn&& fn) const
    {
        // Entries start at most m_LongestZ before the box's start and still reach it; the margin covers
        // the rounding of the extents.
        const float from = box.min.z - m_LongestZ - (std::abs(box.min.z) + m_LongestZ) * 1e-6f;
        const auto inOrder = m_Entries.begin() + static_cast<std::ptrdiff_t>(m_InOrder);
        size_t lo = static_cast<size_t>(
            std::partition_point(m_Entries.begin(), inOrder, [from](const Entry& e) { return e.bounds.min.z < from; }) -
            m_Entries.begin());
        auto touches = [&box](const Entry& e) {
            const Aabb& b = e.bounds;
            return box.min.z <= b.max.z && b.min.z <= box.max.z && box.min.x <= b.max.x && b.min.x <= box.max.x &&
                   box.min.y <= b.max.y && b.min.y <= box.max.y && !e.erased;
        };
        for (size_t i = lo; i < m_InOrder && m_Entries[i].bounds.min.z <= box.max.z; ++i)
            if (touches(m_Entries[i]) && !fn(m_Entries[i]))
                return false;
        for (size_t i = m_InOrder; i < m_Entries.size(); ++i)
            if (touches(m_Entries[i]) && !fn(m_Entries[i]))
                return false;
        return true;
    }

private:
    // Moves entry i left past the entries before it that start later.
    void SinkLeft(size_t i);
    // Takes the erased entries out, keeping the order of the rest.
    void DropErased();

    std::vector<Entry> m_Entries;
    std::vector<uint32_t> m_Position; // by body: its index in m_Entries, or k_Absent
    // The longest extent along z, or more: a longer one only widens the search a little. Worked out
    // again at the next Sort once the longest may have gone.
    float m_LongestZ = 0.0f;
    bool m_LongestStale = false;
    bool m_Sorted = true;
    size_t m_InOrder = 0; // the leading entries known to be in order
    size_t m_Erased = 0;  // entries marked erased
    std::vector<uint32_t> m_Moved;   // bodies whose start changed since the last Sort
    std::vector<uint32_t> m_MovedAt; // their places, for the Sort
    std::vector<uint32_t> m_ErasedMoved; // the places of erased entries whose start changed

    static constexpr uint32_t k_Absent = 0xFFFFFFFFu;
};

} // namespace platform
