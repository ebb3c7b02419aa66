/*
 * Builds a camera's left-handed view and projection matrices and tests boxes against a combined
 * view-projection. The frustum's near plane, row 3 plus row 2, holds for clip depth -1 to 1, the
 * range both projection branches produce, so the two must change together.
 */
#include "platform/render/RenderCamera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace platform
{

glm::mat4 RenderCamera::View() const
{
    return glm::lookAtLH(position, position + Forward(), rotation * glm::vec3(0, 1, 0));
}

glm::mat4 RenderCamera::Projection(float aspect) const
{
    if (orthographic)
        return glm::orthoLH_NO(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize,
                               orthographicSize, nearClip, farClip);
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

void RenderCamera::LookAt(glm::vec3 target, glm::vec3 up)
{
    glm::vec3 dir = target - position;
    // A target at the camera's own position gives no direction to normalize, so the old rotation
    // stays.
    if (glm::dot(dir, dir) < 1e-12f)
        return;
    rotation = glm::quatLookAtLH(glm::normalize(dir), up);
}

float RenderCamera::NearestDepth(const Bounds& box) const
{
    glm::vec3 f = Forward();
    glm::vec3 half = box.Size() * 0.5f;
    // Centre depth less the box's half extent along Forward: centre 10 ahead, half depth 2,
    // looking along +z, gives 8. Negative once the box reaches behind the camera.
    return glm::dot(box.Center() - position, f) - (std::abs(f.x) * half.x + std::abs(f.y) * half.y + std::abs(f.z) * half.z);
}

Frustum::Frustum(const glm::mat4& m)
{
    // Gribb-Hartmann: rows of the matrix combined give the clip planes.
    auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    m_Planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
}

bool Frustum::Intersects(const Bounds& box) const
{
    if (box.IsEmpty())
        return false;
    for (const glm::vec4& p : m_Planes)
    {
        // The corner furthest along the plane's normal; if even that is outside, the whole box is.
        glm::vec3 far(p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                      p.z >= 0 ? box.max.z : box.min.z);
        if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0)
            return false;
    }
    return true;
}

} // namespace platform
