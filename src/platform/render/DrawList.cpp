/*
 * Collects the meshes and billboards of one frame, refusing any mesh item that lacks mesh or
 * material.
 */
#include "platform/render/DrawList.h"

#include "platform/core/Log.h"

namespace platform
{

void DrawList::Add(std::shared_ptr<const Mesh> mesh, std::shared_ptr<const Material> material,
                   const glm::mat4& model, uint32_t layerBit, FarForm far)
{
    // Checked before the moves below, which leave both pointers empty.
    if (!mesh || !material)
    {
        Log::Warning("DrawList: item without mesh or material skipped");
        return;
    }
    m_Items.push_back(DrawItem{std::move(mesh), std::move(material), model, layerBit, std::move(far)});
}

void DrawList::Clear()
{
    m_Items.clear();
    m_Billboards.clear();
}

} // namespace platform
