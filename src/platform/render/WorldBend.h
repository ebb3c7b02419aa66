#pragma once
#include "platform/render/Mesh.h"

#include <glm/vec3.hpp>

namespace platform
{

// The world bend as the vertex shader applies it: a point d metres ahead of the camera (along its
// forward axis) drops by strength * d^2 and slides along +x by sidewaysRatio times that.
struct WorldBend
{
    glm::vec3 cameraPosition = glm::vec3(0.0f);
    glm::vec3 cameraForward = glm::vec3(0, 0, 1);
    float strength = 0.0f;
    float sidewaysRatio = 1.0f;

    glm::vec3 Apply(glm::vec3 p) const;
    // A box that holds every bent point of box (for culling bent geometry).
    Bounds Apply(const Bounds& box) const;
};

} // namespace platform
