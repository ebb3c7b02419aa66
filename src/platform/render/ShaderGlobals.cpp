#include "platform/render/ShaderGlobals.h"

#include "platform/core/StaticReset.h"

namespace platform
{

std::unordered_map<std::string, float> ShaderGlobals::s_Values;

namespace
{
StaticReset s_Reset([] { ShaderGlobals::Clear(); });
}

void ShaderGlobals::SetGlobalFloat(std::string_view name, float value) { s_Values[std::string(name)] = value; }

float ShaderGlobals::GetGlobalFloat(std::string_view name)
{
    auto it = s_Values.find(std::string(name));
    return it == s_Values.end() ? 0.0f : it->second;
}

void ShaderGlobals::Clear() { s_Values.clear(); }

} // namespace platform
