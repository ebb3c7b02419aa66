#pragma once
#include "platform/render/DrawList.h"
#include "platform/render/RenderCamera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/WorldBend.h"

namespace platform
{

enum class DrawForm
{
    HIDDEN, // out of view, or wholly in the fog where nothing but farther fog lies behind it
    NEAR,   // the item's mesh
    FAR,    // its far form
};

// What one camera's scene pass draws of an item whose mesh has the given bounds.
class SceneCulling
{
public:
    SceneCulling(const RenderCamera& camera, const glm::mat4& viewProjection, const WorldBend& bend,
                 const RenderSettings& settings);
    DrawForm Choose(const DrawItem& item, const Bounds& meshBounds) const;

private:
    const RenderCamera& m_Camera;
    Frustum m_Frustum;
    WorldBend m_Bend;
    float m_FogEnd; // past it fogged items are hidden; infinite without fog
};

} // namespace platform
