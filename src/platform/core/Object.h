#pragma once
#include "platform/core/Recycled.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform
{

// A slot in the table of live engine objects plus the generation it was issued in.
struct ObjectId
{
    uint32_t slot = 0;
    uint32_t generation = 0; // 0 never names a live object

    bool operator==(const ObjectId&) const = default;
};

// Base of everything a Ref can point at (game objects and components). Registering in the table on
// construction is what lets a Ref tell a destroyed target from a live one.
class Object
{
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return m_Id; }
    // Game objects and components are the two kinds; this tells them apart without a cast.
    virtual bool isGameObject() const { return false; }

    static void* operator new(std::size_t size) { return RecycledAllocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { RecycledFree(block, size); }

    // The live object with this id, or null once it has been destroyed.
    static Object* Find(ObjectId id)
    {
        if (id.generation == 0 || id.slot >= s_SlotCount)
            return nullptr;
        const Slot& slot = s_SlotData[id.slot];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    static size_t LiveCount();

    // An entry of the table of live objects.
    struct Slot
    {
        Object* object = nullptr;
        uint32_t generation = 1;
    };

private:
    // The table of slots as it stands, for Find (it is called for every component in every phase).
    static inline const Slot* s_SlotData = nullptr;
    static inline size_t s_SlotCount = 0;

    ObjectId m_Id;
};

} // namespace platform
