#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace platform
{

// The engine's named physics layers (0–31) and the bit masks queries filter by.
class LayerMask
{
public:
    static constexpr int k_LayerCount = 32;
    static constexpr uint32_t k_Everything = 0xFFFFFFFFu;

    // -1 for a name that no layer has.
    static int NameToLayer(std::string_view name);
    // Empty for a layer without a name or outside 0–31.
    static std::string_view LayerToName(int layer);
    // The bits of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);

    static constexpr uint32_t Bit(int layer) { return layer >= 0 && layer < k_LayerCount ? 1u << layer : 0u; }
};

} // namespace platform
