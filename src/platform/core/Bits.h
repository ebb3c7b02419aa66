#pragma once
#include <cstring>
#include <type_traits>

namespace platform
{

// std::bit_cast, which the web toolchain's library lacks.
template <typename To, typename From>
constexpr To BitCast(const From& from) noexcept
{
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    return __builtin_bit_cast(To, from);
}

} // namespace platform
