#pragma once
#include <string_view>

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
};

} // namespace platform
