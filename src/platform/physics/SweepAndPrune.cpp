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
    Entry& gone = m_Entries[m_Position[body]];
    m_LongestStale |= gone.bounds.max.z - gone.bounds.min.z >= m_LongestZ;
    // It keeps its place in the order, and its body number may come back meanwhile with an entry of its
    // own. One whose start changed since the last Sort is still put in its place then.
    if (gone.moved)
        m_ErasedMoved.push_back(m_Position[body]);
    m_Position[body] = k_Absent;
    gone.erased = true;
    ++m_Erased;
}

void SweepAndPrune::DropErased()
{
    size_t first = 0;
    while (!m_Entries[first].erased)
        ++first;
    size_t inOrder = m_InOrder;
    for (size_t i = first; i < m_InOrder; ++i)
        inOrder -= m_Entries[i].erased;
    m_Entries.erase(std::remove_if(m_Entries.begin() + static_cast<std::ptrdiff_t>(first), m_Entries.end(),
                                   [](const Entry& e) { return e.erased; }),
                    m_Entries.end());
    for (size_t i = first; i < m_Entries.size(); ++i)
        m_Position[m_Entries[i].body] = static_cast<uint32_t>(i);
    m_InOrder = inOrder;
    m_Erased = 0;
    m_ErasedMoved.clear();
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
    m_Erased = 0;
    m_ErasedMoved.clear();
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
    m_ErasedMoved.reserve(count);
}

void SweepAndPrune::SinkLeft(size_t i)
{
    Entry moving = m_Entries[i];
    size_t j = i;
    while (j > 0 && m_Entries[j - 1].bounds.min.z > moving.bounds.min.z)
    {
        m_Entries[j] = m_Entries[j - 1];
        if (!m_Entries[j].erased) // its body number may be another entry's now
            m_Position[m_Entries[j].body] = static_cast<uint32_t>(j);
        --j;
    }
    m_Entries[j] = moving;
    if (!moving.erased)
        m_Position[moving.body] = static_cast<uint32_t>(j);
}

void SweepAndPrune::Sort()
{
    // Erased entries keep their starts, so they may stay in the order as it is mended; they go once
    // they are a quarter of all, so a walk never passes many and each costs its share of one sweep.
    if (m_Erased > 0 && m_Erased * 4 >= m_Entries.size())
        DropErased();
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
    for (uint32_t at : m_ErasedMoved)
    {
        m_MovedAt.push_back(at);
        m_Entries[at].moved = false;
    }
    m_ErasedMoved.clear();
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
