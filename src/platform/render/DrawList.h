#pragma once
#include "platform/render/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <memory>
#include <vector>

namespace platform
{

// One mesh to draw; layerBit is 1 << the object's layer and is matched against camera masks.
struct DrawItem
{
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const Material> material;
    glm::mat4 model = glm::mat4(1.0f);
    uint32_t layerBit = 1;
    std::shared_ptr<const Mesh> farMesh; // drawn past farDepth ahead of the camera, if set
    float farDepth = 0.0f;
};

// A camera-facing square, as particles are drawn.
struct Billboard
{
    glm::vec3 position = glm::vec3(0.0f);
    float size = 1.0f;     // edge length in metres
    float rotation = 0.0f; // radians, in the view plane
    Color color = Color::White();
    std::shared_ptr<const Material> material; // its texture is the sprite; none gives a soft dot
    uint32_t layerBit = 1;
};

// Everything the 3D pass draws this frame, filled by renderers and particle systems, drawn once
// per camera and cleared before the next frame.
class DrawList
{
public:
    void Add(std::shared_ptr<const Mesh> mesh, std::shared_ptr<const Material> material, const glm::mat4& model,
             uint32_t layerBit = 1, std::shared_ptr<const Mesh> farMesh = nullptr, float farDepth = 0.0f);
    void AddBillboard(const Billboard& billboard) { m_Billboards.push_back(billboard); }
    // Keeps the storage, so a steady frame allocates nothing.
    void Clear();

    const std::vector<DrawItem>& items() const { return m_Items; }
    const std::vector<Billboard>& billboards() const { return m_Billboards; }

private:
    std::vector<DrawItem> m_Items;
    std::vector<Billboard> m_Billboards;
};

} // namespace platform
