#include "platform/core/Recycled.h"

#include <array>
#include <cstdint>
#include <new>

namespace platform
{

#if defined(FISHBONE_SANITIZED)
void* RecycledAllocate(std::size_t size) { return ::operator new(size, std::align_val_t(k_RecycledAlignment)); }

void RecycledFree(void* block, std::size_t size) noexcept
{
    ::operator delete(block, size, std::align_val_t(k_RecycledAlignment));
}
#else
namespace
{
// Pools by block size, whose blocks are cut from an arena taken from the heap in one piece on first
// use, so even a pool that grows in the middle of a run does not go to the heap. Blocks above the
// largest pool size go to the heap directly: the arena never takes memory back.
class RecycledPools
{
public:
    static constexpr std::size_t k_ArenaBytes = 8u << 20;
    static constexpr std::size_t k_LargestPooled = 64u << 10;

    void* Allocate(std::size_t size)
    {
        if (size > k_LargestPooled)
            return ::operator new(size, std::align_val_t(k_RecycledAlignment));
        const std::size_t pool = PoolOf(size);
        if (FreeBlock* block = m_Free[pool])
        {
            m_Free[pool] = block->next;
            return block;
        }
        return Carve(PoolBytes(pool));
    }

    void Free(void* block, std::size_t size) noexcept
    {
        if (!block)
            return;
        if (size > k_LargestPooled)
        {
            ::operator delete(block, size, std::align_val_t(k_RecycledAlignment));
            return;
        }
        const std::size_t pool = PoolOf(size);
        m_Free[pool] = new (block) FreeBlock{m_Free[pool]};
    }

private:
    struct FreeBlock
    {
        FreeBlock* next;
    };

    // Steps of 16 bytes up to 1 KB, where most blocks are; doubling sizes above it.
    static constexpr std::size_t k_FineLimit = 1024;
    static constexpr std::size_t k_FinePools = k_FineLimit / k_RecycledAlignment;
    static constexpr std::size_t k_CoarsePools = 6; // 2 KB ... 64 KB

    static std::size_t PoolOf(std::size_t size)
    {
        if (size <= k_FineLimit)
            return size == 0 ? 0 : (size - 1) / k_RecycledAlignment;
        std::size_t pool = k_FinePools;
        for (std::size_t bytes = 2 * k_FineLimit; bytes < size; bytes *= 2)
            ++pool;
        return pool;
    }

    static std::size_t PoolBytes(std::size_t pool)
    {
        if (pool < k_FinePools)
            return (pool + 1) * k_RecycledAlignment;
        return (2 * k_FineLimit) << (pool - k_FinePools);
    }

    void* Carve(std::size_t bytes)
    {
        if (m_ArenaLeft < bytes)
        {
            // What is left of a spent arena stays unused: it is smaller than the block asked for.
            m_ArenaNext = static_cast<std::byte*>(::operator new(k_ArenaBytes, std::align_val_t(k_RecycledAlignment)));
            m_ArenaLeft = k_ArenaBytes;
        }
        void* block = m_ArenaNext;
        m_ArenaNext += bytes;
        m_ArenaLeft -= bytes;
        return block;
    }

    std::array<FreeBlock*, k_FinePools + k_CoarsePools> m_Free{};
    std::byte* m_ArenaNext = nullptr;
    std::size_t m_ArenaLeft = 0;
};

RecycledPools& Pools()
{
    // Never destroyed: objects still alive at exit give their blocks back after static destruction.
    static auto* s_Pools = new RecycledPools();
    return *s_Pools;
}
} // namespace

void* RecycledAllocate(std::size_t size) { return Pools().Allocate(size); }

void RecycledFree(void* block, std::size_t size) noexcept { Pools().Free(block, size); }
#endif

} // namespace platform
