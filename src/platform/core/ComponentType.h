#pragma once
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace platform
{

class Component;

// Exact class numbers for components, so that finding a component by class takes no dynamic_cast in
// the frame: whether a component's own class is (or derives from) the class asked for is worked out
// once per pair of classes, with dynamic_cast, and kept. A pair's answer never changes, so nothing here
// is reset between tests.
class ComponentTypes
{
public:
    // The number of a component's own class, given when first seen; never 0.
    static uint32_t ExactIndex(const std::type_info& type);
    // The number of a class asked for, given when first asked; never 0.
    static uint32_t QueryIndex(const std::type_info& type);

    static constexpr int32_t k_Unknown = INT32_MIN;
    static constexpr int32_t k_NotA = INT32_MIN + 1;
    static constexpr uint32_t k_MaxExact = 1024;
    static constexpr uint32_t k_MaxQuery = 256;
    // Where the asked-for class lies inside an object of the exact class (a byte offset, usually 0),
    // k_NotA, or k_Unknown before the first ask; null past the table's size.
    static int32_t* Answer(uint32_t exact, uint32_t query)
    {
        if (exact - 1u >= k_MaxExact || query - 1u >= k_MaxQuery)
            return nullptr;
        int32_t* row = s_Rows[exact - 1];
        return (row ? row : MakeRow(exact)) + (query - 1);
    }

private:
    static int32_t* MakeRow(uint32_t exact);
    // By exact class: its row of answers, null until first asked.
    static inline int32_t* s_Rows[k_MaxExact] = {};
};

template <typename T>
uint32_t ExactTypeIndex()
{
    static const uint32_t s_Index = ComponentTypes::ExactIndex(typeid(T));
    return s_Index;
}

template <typename T>
uint32_t QueryTypeIndex()
{
    static const uint32_t s_Index = ComponentTypes::QueryIndex(typeid(T));
    return s_Index;
}

} // namespace platform
