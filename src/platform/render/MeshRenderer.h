#pragma once
#include "platform/core/Behaviour.h"
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <memory>

namespace platform
{

// Draws a mesh with a material at its object's placement, on its object's layer.
class MeshRenderer : public Behaviour
{
public:
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const Material> material;
    // A cheaper form drawn instead once the whole of mesh lies far off; none by default.
    FarForm far;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace platform
