#include "platform/render/ShaderGlobals.h"

#include "platform/core/StaticReset.h"

#include <string>
#include <utility>
#include <vector>

namespace platform
{

namespace
{
// A handful of names: a short list searched in order, with room kept so that a name first set in the
// middle of a run allocates nothing.
std::vector<std::pair<std::string, float>>& Values()
{
    static std::vector<std::pair<std::string, float>> s_Values = [] {
        std::vector<std::pair<std::string, float>> values;
        values.reserve(16);
        return values;
    }();
    return s_Values;
}

StaticReset s_Reset([] { ShaderGlobals::Clear(); });
} // namespace

void ShaderGlobals::SetGlobalFloat(std::string_view name, float value)
{
    for (auto& [key, stored] : Values())
        if (key == name)
        {
            stored = value;
            return;
        }
    Values().emplace_back(std::string(name), value);
}

float ShaderGlobals::GetGlobalFloat(std::string_view name)
{
    for (const auto& [key, stored] : Values())
        if (key == name)
            return stored;
    return 0.0f;
}

void ShaderGlobals::Clear() { Values().clear(); }

} // namespace platform
