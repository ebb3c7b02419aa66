#pragma once
#include <cstdint>

namespace platform
{

// Counts heap allocations made through operator new (not in sanitizer builds, whose allocator we
// leave alone); the frame figures report them.
struct AllocationCounter
{
    static uint64_t Count();
    static bool enabled();
};

} // namespace platform
