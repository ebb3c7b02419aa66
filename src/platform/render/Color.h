#pragma once
#include <cstdint>

namespace platform
{

// A linear RGBA colour with components in 0..1, as materials, vertices and the UI use it.
struct Color
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    // 0xRRGGBB, as designers write colours.
    static constexpr Color Hex(uint32_t rgb, float alpha = 1.0f)
    {
        return Color(((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha);
    }
    static constexpr Color Lerp(Color from, Color to, float t)
    {
        return Color(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                     from.a + (to.a - from.a) * t);
    }
    constexpr Color WithAlpha(float alpha) const { return Color(r, g, b, alpha); }
    constexpr Color operator*(Color o) const { return Color(r * o.r, g * o.g, b * o.b, a * o.a); }
    constexpr Color operator*(float s) const { return Color(r * s, g * s, b * s, a); }
    constexpr bool operator==(const Color&) const = default;

    // Packs to 8-bit RGBA in memory order (R first), clamped.
    uint32_t ToRgba8() const
    {
        auto c = [](float v) { return static_cast<uint32_t>((v < 0 ? 0 : v > 1 ? 1 : v) * 255.0f + 0.5f); };
        return c(r) | (c(g) << 8) | (c(b) << 16) | (c(a) << 24);
    }

    static constexpr Color White() { return Color(1, 1, 1, 1); }
    static constexpr Color Black() { return Color(0, 0, 0, 1); }
    static constexpr Color Clear() { return Color(0, 0, 0, 0); }
};

} // namespace platform
