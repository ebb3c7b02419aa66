#pragma once
#include "platform/physics/Shapes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform
{

// The broadphase: entries sorted along the track axis (z), swept for pairs whose bounds touch. The order
// is kept between steps, so re-sorting a scene that mostly stands still is close to linear.
class SweepAndPrune
{
public:
    struct Entry
    {
        Aabb bounds;
        uint32_t body = 0;
        uint8_t flags = 0; // the owner's, carried along for its pair filter
    };

    // The new entry joins the order at the next Sort.
    void Insert(uint32_t body, const Aabb& bounds, uint8_t flags);
    void Erase(uint32_t body);
    void Clear() { m_Entries.clear(); }
    void Reserve(size_t count) { m_Entries.reserve(count); }

    // For refreshing bounds and flags before Sort; the body field must not change.
    std::span<Entry> Entries() { return m_Entries; }
    std::span<const Entry> Entries() const { return m_Entries; }

    void Sort();

    // Calls fn(first, second) once for every pair whose bounds touch; needs a Sort after the last change.
    template <class Fn> void ForEachTouchingPair(Fn&& fn) const
    {
        const size_t count = m_Entries.size();
        for (size_t i = 0; i < count; ++i)
        {
            const Entry& a = m_Entries[i];
            for (size_t j = i + 1; j < count && m_Entries[j].bounds.min.z <= a.bounds.max.z; ++j)
            {
                const Entry& b = m_Entries[j];
                if (a.bounds.min.x <= b.bounds.max.x && b.bounds.min.x <= a.bounds.max.x &&
                    a.bounds.min.y <= b.bounds.max.y && b.bounds.min.y <= a.bounds.max.y)
                    fn(a, b);
            }
        }
    }

private:
    std::vector<Entry> m_Entries;
};

} // namespace platform
