#pragma once
#include <charconv>
#include <type_traits>

namespace platform
{

// std::from_chars for every number type. The web toolchain's library reads only integers, so floating
// point goes through FloatFromChars there, which accepts and rejects exactly what from_chars does.
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);

template <typename T>
std::from_chars_result FromChars(const char* first, const char* last, T& value)
{
    if constexpr (std::is_floating_point_v<T>)
    {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
        return std::from_chars(first, last, value);
#else
        return FloatFromChars(first, last, value);
#endif
    }
    else
        return std::from_chars(first, last, value);
}

} // namespace platform
