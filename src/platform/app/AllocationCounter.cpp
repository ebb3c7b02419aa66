/*
 * Replaces the global operator new and delete so that each allocation through them adds one to a
 * shared counter before it goes to the C allocator. With FISHBONE_SANITIZED defined the
 * replacements are left out and the counter reports zero and disabled. The replacements must stay
 * a matching set: whatever they allocate is released with std::free.
 */
#include "platform/app/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace platform
{

namespace
{
// Initialised at compile time, so allocations made by static constructors are counted too.
std::atomic<uint64_t> s_Allocations{0};
}

#if defined(FISHBONE_SANITIZED)
uint64_t AllocationCounter::Count() { return 0; }
bool AllocationCounter::enabled() { return false; }
#else
uint64_t AllocationCounter::Count() { return s_Allocations.load(std::memory_order_relaxed); }
bool AllocationCounter::enabled() { return true; }
#endif

} // namespace platform

#if !defined(FISHBONE_SANITIZED)
namespace
{
void* CountedAlloc(std::size_t size)
{
    // Relaxed order is enough, since the number is a plain total that orders no other memory.
    platform::s_Allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here.
    if (size == 0)
        size = 1;
    if (void* p = std::malloc(size))
        return p;
    throw std::bad_alloc();
}

void* CountedAlignedAlloc(std::size_t size, std::align_val_t align)
{
    platform::s_Allocations.fetch_add(1, std::memory_order_relaxed);
    auto alignment = static_cast<std::size_t>(align);
    // Rounds up to a multiple of the alignment, as aligned_alloc expects: 100 bytes at 64 become
    // 128. Zero stays zero and is replaced by one alignment unit below.
    size = (size + alignment - 1) / alignment * alignment;
    if (void* p = std::aligned_alloc(alignment, size == 0 ? alignment : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void* operator new(std::size_t size, std::align_val_t align) { return CountedAlignedAlloc(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return CountedAlignedAlloc(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#endif
