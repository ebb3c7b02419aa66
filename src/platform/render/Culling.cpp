#include "platform/render/Culling.h"

#include <algorithm>
#include <limits>

namespace platform
{

SceneCulling::SceneCulling(const RenderCamera& camera, const glm::mat4& viewProjection, const WorldBend& bend,
                           const RenderSettings& settings)
    : m_Camera(camera), m_Frustum(viewProjection), m_Bend(bend),
      m_FogEnd(settings.fog && settings.fogEnd > settings.fogStart ? settings.fogEnd
                                                                    : std::numeric_limits<float>::infinity())
{
}

DrawForm SceneCulling::Choose(const DrawItem& item, const Bounds& meshBounds, float* fade) const
{
    Bounds world = meshBounds.Transformed(item.model);
    // Fog goes by the unbent depth, as the shader takes it.
    float depth = m_Camera.NearestDepth(world);
    if (item.far.fadeDepth > 0.0f)
    {
        if (depth > item.far.fadeDepth)
            return DrawForm::HIDDEN;
        if (fade)
            *fade = item.far.fadeLength > 0.0f ? std::clamp((item.far.fadeDepth - depth) / item.far.fadeLength, 0.0f, 1.0f) : 1.0f;
    }
    else if (fade)
        *fade = 1.0f;
    if (item.material->bend)
        world = m_Bend.Apply(world);
    if (!m_Frustum.Intersects(world))
        return DrawForm::HIDDEN;
    // Wholly past the fog's end and below the eye, an item would be drawn in the fog's colour over
    // farther fogged ground; above the eye it may stand against the sky.
    if (item.material->fog && depth > m_FogEnd && world.max.y < m_Camera.position.y)
        return DrawForm::HIDDEN;
    if (item.far.distant && depth > item.far.distantDepth)
        return DrawForm::DISTANT;
    return (item.far.mesh || item.far.faces) && depth > item.far.depth ? DrawForm::FAR : DrawForm::NEAR;
}

} // namespace platform
