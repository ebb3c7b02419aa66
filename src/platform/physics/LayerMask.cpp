/*
 * Translates between layer names and numbers by searching a small fixed table, and builds query
 * masks from names.
 */
#include "platform/physics/LayerMask.h"

#include <array>

namespace platform
{
namespace
{

struct NamedLayer
{
    int layer;
    std::string_view name;
};

// Numbers missing here are still usable as layers; they just have no name to look up.
constexpr std::array<NamedLayer, 5> k_NamedLayers{{
    {0, "Default"},
    {5, "UI"},
    {8, "Coins"},
    {9, "Obstacle"},
    {10, "Powerup"},
}};

} // namespace

int LayerMask::NameToLayer(std::string_view name)
{
    for (const NamedLayer& named : k_NamedLayers)
        if (named.name == name)
            return named.layer;
    return -1;
}

std::string_view LayerMask::LayerToName(int layer)
{
    for (const NamedLayer& named : k_NamedLayers)
        if (named.layer == layer)
            return named.name;
    return {};
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names)
{
    uint32_t mask = 0;
    // An unknown name becomes -1, for which Bit gives 0. "Coins" and "Powerup" give 256 | 1024 =
    // 1280, and repeating a name changes nothing.
    for (std::string_view name : names)
        mask |= Bit(NameToLayer(name));
    return mask;
}

} // namespace platform
