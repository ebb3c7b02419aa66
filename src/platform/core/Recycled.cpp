#include "platform/core/Recycled.h"

#include <new>

namespace platform
{

namespace
{
#if !defined(FISHBONE_SANITIZED)
// Pools by block size, whose chunks come out of an arena taken from the heap in one piece on first
// use, so even a pool that grows in the middle of a run does not go to the heap. Blocks above the
// largest pool size go to the heap directly: the arena never takes memory back.
class RecycledResource final : public std::pmr::memory_resource
{
    static constexpr std::size_t k_ArenaBytes = 8u << 20;
    static constexpr std::size_t k_LargestPooled = 64u << 10;

    std::pmr::monotonic_buffer_resource m_Arena{k_ArenaBytes, std::pmr::new_delete_resource()};
    std::pmr::unsynchronized_pool_resource m_Pools{
        std::pmr::pool_options{.max_blocks_per_chunk = 256, .largest_required_pool_block = k_LargestPooled}, &m_Arena};

    void* do_allocate(std::size_t bytes, std::size_t alignment) override
    {
        if (bytes > k_LargestPooled)
            return ::operator new(bytes, std::align_val_t(alignment));
        return m_Pools.allocate(bytes, alignment);
    }
    void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override
    {
        if (bytes > k_LargestPooled)
            ::operator delete(block, bytes, std::align_val_t(alignment));
        else
            m_Pools.deallocate(block, bytes, alignment);
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
};
#endif
} // namespace

std::pmr::memory_resource& RecycledMemory()
{
#if defined(FISHBONE_SANITIZED)
    return *std::pmr::new_delete_resource();
#else
    // Never destroyed: objects still alive at exit give their blocks back after static destruction.
    static auto* s_Resource = new RecycledResource();
    return *s_Resource;
#endif
}

} // namespace platform
