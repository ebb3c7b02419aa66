/*
 * Stores an ObjectId instead of a pointer and looks it up through Object::Find on each access, so
 * a Ref neither owns its target nor dangles. Get returns null after destruction, so test the Ref
 * before using -> or *.
 */
#pragma once
#include "platform/core/Object.h"

#include <type_traits>

namespace platform
{

// A weak, checked handle: reads as null once its target has been destroyed.
template <typename T>
class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target)
    {
        if (target)
            m_Id = static_cast<const Object*>(target)->id();
    }
    // Goes through Get, so converting a Ref whose target is destroyed gives an empty id.
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get())
    {
    }

    T* Get() const
    {
        Object* object = Object::Find(m_Id);
        return object ? static_cast<T*>(object) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsDestroyed() const { return Get() == nullptr; }

    ObjectId id() const { return m_Id; }
    void Reset() { m_Id = {}; }

    // Compares ids, not liveness: a Ref to a destroyed target differs from an empty one, though
    // both equal nullptr.
    bool operator==(const Ref& other) const { return m_Id == other.m_Id; }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    ObjectId m_Id;
};

} // namespace platform
