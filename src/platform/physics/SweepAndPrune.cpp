#include "platform/physics/SweepAndPrune.h"

#include <algorithm>

namespace platform
{

void SweepAndPrune::Insert(uint32_t body, const Aabb& bounds, uint8_t flags)
{
    if (body >= m_Position.size())
        m_Position.resize(body + 1, k_Absent);
    m_Position[body] = static_cast<uint32_t>(m_Entries.size());
    m_Entries.push_back({bounds, body, flags, true});
    m_LongestZ = std::max(m_LongestZ, bounds.max.z - bounds.min.z);
    m_Moved.push_back(body);
    m_Sorted = false;
}

void SweepAndPrune::Erase(uint32_t body)
{
    if (body >= m_Position.size() || m_Position[body] == k_Absent)
        return;
    size_t at = m_Position[body];
    m_Position[body] = k_Absent;
    const Aabb& gone = m_Entries[at].bounds;
    m_LongestStale |= gone.max.z - gone.min.z >= m_LongestZ;
    if (at < m_InOrder)
        --m_InOrder;
    // Keeps the order of the rest, so no Sort is needed.
    m_Entries.erase(m_Entries.begin() + static_cast<std::ptrdiff_t>(at));
    for (size_t i = at; i < m_Entries.size(); ++i)
        m_Position[m_Entries[i].body] = static_cast<uint32_t>(i);
}

bool SweepAndPrune::Update(uint32_t body, const Aabb& bounds, uint8_t flags)
{
    if (body >= m_Position.size() || m_Position[body] == k_Absent)
        return false;
    Entry& entry = m_Entries[m_Position[body]];
    const float oldLength = entry.bounds.max.z - entry.bounds.min.z;
    const float newLength = bounds.max.z - bounds.min.z;
    m_LongestStale |= oldLength >= m_LongestZ && newLength < oldLength;
    m_LongestZ = std::max(m_LongestZ, newLength);
    if (bounds.min.z != entry.bounds.min.z)
    {
        m_InOrder = std::min<size_t>(m_InOrder, m_Position[body]);
        if (!entry.moved)
        {
            entry.moved = true;
            m_Moved.push_back(body);
            m_Sorted = false;
        }
    }
    entry.bounds = bounds;
    entry.flags = flags;
    return true;
}

void SweepAndPrune::Clear()
{
    m_Entries.clear();
    std::fill(m_Position.begin(), m_Position.end(), k_Absent);
    m_LongestZ = 0.0f;
    m_LongestStale = false;
    m_Moved.clear();
    m_Sorted = true;
    m_InOrder = 0;
}

void SweepAndPrune::Reserve(size_t count)
{
    m_Entries.reserve(count);
    m_Position.reserve(count);
    m_Moved.reserve(count);
    m_MovedAt.reserve(count);
}

void SweepAndPrune::SinkLeft(size_t i)
{
    Entry moving = m_Entries[i];
    size_t j = i;
    while (j > 0 && m_Entries[j - 1].bounds.min.z > moving.bounds.min.z)
    {
        m_Entries[j] = m_Entries[j - 1];
        m_Position[m_Entries[j].body] = static_cast<uint32_t>(j);
        --j;
    }
    m_Entries[j] = moving;
    m_Position[moving.body] = static_cast<uint32_t>(j);
}

void SweepAndPrune::Sort()
{
    if (m_LongestStale)
    {
        float longest = 0.0f;
        for (const Entry& entry : m_Entries)
            longest = std::max(longest, entry.bounds.max.z - entry.bounds.min.z);
        m_LongestZ = longest;
        m_LongestStale = false;
    }
    if (m_Sorted)
        return;
    // An insertion sort, which keeps the order of equal starts, run only where it can move anything:
    // at each entry whose start changed, and on past it while the following ones start before the
    // largest start so far. Everything else was in order already.
    m_MovedAt.clear();
    for (uint32_t body : m_Moved)
        if (body < m_Position.size() && m_Position[body] != k_Absent)
        {
            m_MovedAt.push_back(m_Position[body]);
            m_Entries[m_Position[body]].moved = false;
        }
    std::sort(m_MovedAt.begin(), m_MovedAt.end());
    // Moving an entry left shifts only entries before the walk's position, so the later marks hold.
    size_t i = 0;
    for (uint32_t at : m_MovedAt)
    {
        i = std::max(i, static_cast<size_t>(at));
        if (i >= m_Entries.size())
            break;
        SinkLeft(i++);
        while (i < m_Entries.size() && m_Entries[i].bounds.min.z < m_Entries[i - 1].bounds.min.z)
            SinkLeft(i++);
    }
    m_Moved.clear();
    m_Sorted = true;
    m_InOrder = m_Entries.size();
}

} // namespace platform
