#include "platform/physics/SweepAndPrune.h"

#include <algorithm>

namespace platform
{

void SweepAndPrune::Insert(uint32_t body, const Aabb& bounds, uint8_t flags)
{
    if (body >= m_Position.size())
        m_Position.resize(body + 1, k_Absent);
    m_Position[body] = static_cast<uint32_t>(m_Entries.size());
    m_Entries.push_back({bounds, body, flags});
    m_Sorted = false;
}

void SweepAndPrune::Erase(uint32_t body)
{
    if (body >= m_Position.size() || m_Position[body] == k_Absent)
        return;
    size_t at = m_Position[body];
    m_Position[body] = k_Absent;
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
    entry.bounds = bounds;
    entry.flags = flags;
    m_Sorted = false;
    return true;
}

void SweepAndPrune::Clear()
{
    m_Entries.clear();
    std::fill(m_Position.begin(), m_Position.end(), k_Absent);
    m_LongestZ = 0.0f;
    m_Sorted = true;
}

void SweepAndPrune::Reserve(size_t count)
{
    m_Entries.reserve(count);
    m_Position.reserve(count);
}

void SweepAndPrune::Sort()
{
    if (m_Sorted)
        return;
    // Insertion sort: linear on the nearly sorted order of the last step, and it allocates nothing.
    float longest = 0.0f;
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        Entry moving = m_Entries[i];
        longest = std::max(longest, moving.bounds.max.z - moving.bounds.min.z);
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
    m_LongestZ = longest;
    m_Sorted = true;
}

} // namespace platform
