#pragma once
#include "platform/render/DrawList.h"
#include "platform/render/RenderCamera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/UiDrawList.h"

#include <vector>

namespace platform
{

// The side that puts a frame on screen; the window build provides one, headless runs have none.
class RenderBackend
{
public:
    virtual ~RenderBackend() = default;
    virtual void DrawFrame(const std::vector<RenderCamera>& cameras, const DrawList& scene,
                           const RenderSettings& settings, const UiDrawList& ui) = 0;
    // Makes the backend's own copies of mesh and of the forms far draws of it, as a draw with
    // material would; true when it has them all, so the caller may let go of the mesh's arrays.
    virtual bool Prepare(const std::shared_ptr<const Mesh>& mesh, const FarForm& far, const Material& material) = 0;
};

} // namespace platform
