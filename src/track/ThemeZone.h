#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace game
{

// One stretch of a theme's track: how long it lasts and the segment templates it draws from.
struct ThemeZone
{
    int32_t length = 0;
    std::vector<std::string> prefabList; // loader keys of segment templates
};

} // namespace game
