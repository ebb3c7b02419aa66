#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{

// Memory for what a run makes and ends by the hundred: objects, components, routine frames, loader
// requests. Freed blocks go back to pools by size and are handed out again, and the pools grow out of
// an arena reserved in one piece, so a run in full swing does not go to the heap (past the arena it
// would, and the allocation counter would see it). Main thread only. Sanitizer builds use the heap
// directly, so every block stays checked.
void* RecycledAllocate(std::size_t size);
void RecycledFree(void* block, std::size_t size) noexcept;

// Every block is aligned for any scalar type; stricter alignments are not pooled.
inline constexpr std::size_t k_RecycledAlignment = 16;

// One pool for the whole program, so the allocator is stateless: copies of a list stay in recycled
// memory, and lists can be swapped and moved without checking where their blocks came from.
template <typename T>
struct RecycledAllocator
{
    static_assert(alignof(T) <= k_RecycledAlignment, "recycled memory does not over-align");
    using value_type = T;

    RecycledAllocator() noexcept = default;
    template <typename U>
    RecycledAllocator(const RecycledAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) { return static_cast<T*>(RecycledAllocate(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { RecycledFree(block, count * sizeof(T)); }

    template <typename U>
    bool operator==(const RecycledAllocator<U>&) const noexcept { return true; }
};

namespace recycled
{
template <typename T>
using vector = std::vector<T, RecycledAllocator<T>>;
using string = std::basic_string<char, std::char_traits<char>, RecycledAllocator<char>>;
} // namespace recycled

inline recycled::string RecycledString(std::string_view text) { return recycled::string(text); }

} // namespace platform
