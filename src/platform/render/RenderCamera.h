#pragma once
#include "platform/render/Color.h"
#include "platform/render/Mesh.h"

#include <array>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

namespace platform
{

enum class ClearFlags
{
    SKYBOX,      // the sky mesh of the render settings, or the fog colour without one
    SOLID_COLOR, // backgroundColor
    DEPTH_ONLY,  // keeps what earlier cameras drew
    NOTHING,
};

// A rectangle; for camera viewports in 0..1 of the target, origin bottom-left.
struct ViewRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
};

// What one camera sees and how it clears, in the left-handed world (+z forward).
struct RenderCamera
{
    glm::vec3 position = glm::vec3(0.0f);
    glm::quat rotation = glm::quat(1, 0, 0, 0);
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view height
    uint32_t cullingMask = 0xFFFFFFFFu; // layer bits drawn
    ClearFlags clearFlags = ClearFlags::SKYBOX;
    Color backgroundColor = Color::Hex(0x3070C0);
    ViewRect viewport;
    int depth = 0; // cameras draw in increasing depth

    glm::vec3 Forward() const { return rotation * glm::vec3(0, 0, 1); }
    glm::mat4 View() const;
    glm::mat4 Projection(float aspect) const;
    void LookAt(glm::vec3 target, glm::vec3 up = glm::vec3(0, 1, 0));
    // How far ahead, along Forward(), the nearest point of the box lies; fog goes by this depth.
    float NearestDepth(const Bounds& box) const;
};

// Six planes of a view-projection; used to skip items that cannot be seen.
class Frustum
{
public:
    explicit Frustum(const glm::mat4& viewProjection);
    bool Intersects(const Bounds& box) const;

private:
    std::array<glm::vec4, 6> m_Planes;
};

} // namespace platform
