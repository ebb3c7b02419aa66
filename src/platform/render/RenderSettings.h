#pragma once
#include "platform/render/Color.h"

#include <glm/vec3.hpp>
#include <memory>

namespace platform
{

struct Mesh;
struct Material;

// The scene-wide look: one directional light, ambient, linear fog and the sky.
struct RenderSettings
{
    Color ambient = Color(0.55f, 0.58f, 0.65f);
    glm::vec3 lightDirection = glm::vec3(-0.35f, -0.8f, 0.5f); // the way the light travels
    Color lightColor = Color(1.0f, 0.97f, 0.9f);
    float lightIntensity = 0.75f;

    bool fog = true;
    Color fogColor = Color::Hex(0xBFE3F5);
    float fogStart = 40.0f; // metres from the camera
    float fogEnd = 120.0f;

    // Drawn around the camera behind everything for cameras that clear to the sky; unlit,
    // unbent, unfogged. It must enclose the camera: unless its material is transparent, it stands in
    // for the colour clear (not in the ES flavour). Without a mesh those cameras clear to fogColor.
    std::shared_ptr<const Mesh> skyMesh;
    std::shared_ptr<const Material> skyMaterial;

    // The world bend: a vertex at distance d ahead of the camera drops by _CurveStrength * d^2 and
    // slides along +x by sidewaysRatio times that.
    float bendSidewaysRatio = 1.0f;
};

} // namespace platform
