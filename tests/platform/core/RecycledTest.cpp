/*
 * Checks that blocks from RecycledAllocate are aligned and disjoint while they live, and that a
 * freed block is handed out again. RecycledFree is told the size as well, so each block is kept
 * together with the size it was requested with.
 */
#include "platform/core/Recycled.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using platform::RecycledAllocate;
using platform::RecycledFree;

namespace
{

// Sizes at the edges of the pools: the smallest, the steps of the fine pools, the doubling ones, and
// past the largest pool, where blocks come from the heap.
const size_t k_Sizes[] = {0, 1, 15, 16, 17, 1000, 1024, 1025, 2048, 2049, 40000, 65536, 65537, 300000};

TEST(RecycledMemory, LiveBlocksAreAlignedAndNeverOverlap)
{
    std::vector<std::pair<unsigned char*, size_t>> blocks;
    for (int round = 0; round < 3; ++round)
        for (size_t size : k_Sizes)
        {
            auto* block = static_cast<unsigned char*>(RecycledAllocate(size));
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % platform::k_RecycledAlignment, 0u) << size;
            // Fills the block with its own index and reads everything back after the last
            // allocation, so an overlap shows up as a foreign value. Three rounds of 14 sizes make
            // 42 blocks, so no two share a fill.
            std::memset(block, static_cast<int>(blocks.size() & 0xFF), size);
            blocks.emplace_back(block, size);
        }
    for (size_t i = 0; i < blocks.size(); ++i)
        for (size_t at = 0; at < blocks[i].second; ++at)
            ASSERT_EQ(blocks[i].first[at], static_cast<unsigned char>(i & 0xFF)) << "block " << i << " overwritten";
    for (auto [block, size] : blocks)
        RecycledFree(block, size);
}

#if !defined(FISHBONE_SANITIZED)
TEST(RecycledMemory, AFreedBlockIsHandedOutAgainForTheSameSize)
{
    for (size_t size : {size_t{24}, size_t{1025}, size_t{65536}})
    {
        void* first = RecycledAllocate(size);
        RecycledFree(first, size);
        void* again = RecycledAllocate(size);
        EXPECT_EQ(again, first) << size;
        RecycledFree(again, size);
    }
}
#endif

} // namespace
