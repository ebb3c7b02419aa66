#pragma once
#include <cstddef>
#include <memory_resource>
#include <string>
#include <string_view>

namespace platform
{

// Memory for what a run makes and ends by the hundred: objects, components, routine frames, loader
// requests. Freed blocks go back to pools by size and are handed out again, and the pools grow out of
// an arena reserved in one piece, so a run in full swing does not go to the heap (past the arena it
// would, and the allocation counter would see it). Main thread only. Sanitizer builds use the heap
// directly, so every block stays checked.
std::pmr::memory_resource& RecycledMemory();

inline void* RecycledAllocate(std::size_t size) { return RecycledMemory().allocate(size, alignof(std::max_align_t)); }

inline void RecycledFree(void* block, std::size_t size) noexcept
{
    RecycledMemory().deallocate(block, size, alignof(std::max_align_t));
}

// A string in recycled memory: copies of a pmr string otherwise take the heap.
inline std::pmr::string RecycledString(std::string_view text) { return std::pmr::string(text, &RecycledMemory()); }

} // namespace platform
