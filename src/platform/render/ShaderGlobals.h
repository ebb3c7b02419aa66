#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform
{

// Named float values every shader sees ("_CurveStrength", "_BlinkingValue"); unset names read 0.
class ShaderGlobals
{
public:
    static void SetGlobalFloat(std::string_view name, float value);
    static float GetGlobalFloat(std::string_view name);
    static void Clear();

    static constexpr std::string_view k_CurveStrength = "_CurveStrength";
    static constexpr std::string_view k_BlinkingValue = "_BlinkingValue";

private:
    static std::unordered_map<std::string, float> s_Values;
};

} // namespace platform
