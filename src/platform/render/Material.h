#pragma once
#include "platform/render/Color.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>

namespace platform
{

// How a mesh is shaded. Items that share one Material object are batched together, so share
// materials rather than copying them.
struct Material
{
    std::string name;
    Color color = Color::White();          // multiplies the vertex colours
    std::shared_ptr<const Texture> texture; // optional; multiplies as well
    bool lit = true;          // flat directional light plus ambient; unlit shows colours as they are
    bool blinks = false;      // tinted towards white by the global "_BlinkingValue"
    bool transparent = false; // alpha blended, drawn after opaque items, back to front
    bool additive = false;    // with transparent: adds light (sparks, glows)
    bool fog = true;
    bool bend = true;         // follows the world bend from "_CurveStrength"
    bool doubleSided = false;
};

} // namespace platform
