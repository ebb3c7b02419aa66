#include "platform/physics/SweepAndPrune.h"

#include <algorithm>

namespace platform
{

void SweepAndPrune::Insert(uint32_t body, const Aabb& bounds, uint8_t flags)
{
    m_Entries.push_back({bounds, body, flags});
}

void SweepAndPrune::Erase(uint32_t body)
{
    auto it = std::find_if(m_Entries.begin(), m_Entries.end(), [body](const Entry& e) { return e.body == body; });
    if (it != m_Entries.end())
        m_Entries.erase(it);
}

void SweepAndPrune::Sort()
{
    // Insertion sort: linear on the nearly sorted order of the last step, and it allocates nothing.
    for (size_t i = 1; i < m_Entries.size(); ++i)
    {
        Entry moving = m_Entries[i];
        size_t j = i;
        while (j > 0 && m_Entries[j - 1].bounds.min.z > moving.bounds.min.z)
        {
            m_Entries[j] = m_Entries[j - 1];
            --j;
        }
        m_Entries[j] = moving;
    }
}

} // namespace platform
