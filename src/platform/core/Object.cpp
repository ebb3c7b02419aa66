/*
 * Hands each object a slot and generation on construction and takes the slot back on destruction.
 * Freed slots are reused last in, first out, and the raised generation makes ids from earlier use
 * fail in Object::Find.
 */
#include "platform/core/Object.h"

#include <cassert>

namespace platform
{

namespace
{
// Room for a run's objects and components, so the tables don't grow during one.
constexpr size_t k_SlotRoom = 8192;

template <typename T>
std::vector<T> WithRoom()
{
    std::vector<T> list;
    list.reserve(k_SlotRoom);
    return list;
}

std::vector<Object::Slot>& Slots()
{
    static std::vector<Object::Slot> s_Slots = WithRoom<Object::Slot>();
    return s_Slots;
}

std::vector<uint32_t>& FreeSlots()
{
    static std::vector<uint32_t> s_Free = WithRoom<uint32_t>();
    return s_Free;
}

size_t s_Live = 0;
} // namespace

Object::Object()
{
    auto& slots = Slots();
    auto& freeSlots = FreeSlots();
    uint32_t slot;
    if (!freeSlots.empty())
    {
        slot = freeSlots.back();
        freeSlots.pop_back();
    }
    else
    {
        slot = static_cast<uint32_t>(slots.size());
        slots.push_back({});
        // push_back may move the table, so the copies Find reads must be renewed here; reusing a
        // slot moves nothing.
        s_SlotData = slots.data();
        s_SlotCount = slots.size();
    }
    slots[slot].object = this;
    m_Id = {slot, slots[slot].generation};
    ++s_Live;
}

// Runs after the derived destructors, so Find still returns the object while those execute.
Object::~Object()
{
    auto& slot = Slots()[m_Id.slot];
    assert(slot.object == this);
    slot.object = nullptr;
    // Generations skip 0 so a default ObjectId never matches.
    if (++slot.generation == 0)
        slot.generation = 1;
    FreeSlots().push_back(m_Id.slot);
    --s_Live;
}

size_t Object::LiveCount() { return s_Live; }

} // namespace platform
