#pragma once
#include "platform/render/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace platform
{

// Which triangles of a mesh a far form keeps, given each one's normal (its first vertex's) and area.
using FaceFilter = bool (*)(glm::vec3 normal, float area);

// What is drawn of an item once all of it lies farther ahead of a camera than depth: mesh, or
// without one the triangles of the item's own mesh that faces keeps (worked out by the backend on
// first use, so it costs nothing until something is seen far off). Farther still, past
// distantDepth, distant is drawn when there is one. Each must fit inside the item's mesh's bounds,
// and a mesh drawn in sections needs them in the same sections.
struct FarForm
{
    std::shared_ptr<const Mesh> mesh;
    FaceFilter faces = nullptr;
    float depth = 0.0f;
    std::shared_ptr<const Mesh> distant;
    float distantDepth = 0.0f;
    // Above 0: past fadeDepth the item is not drawn, and over fadeLength nearer than that it grows
    // from nothing to its full size about its origin, so that it comes into view gently.
    float fadeDepth = 0.0f;
    float fadeLength = 0.0f;
    bool any() const { return mesh || faces || distant; }
};

// One mesh to draw; layerBit is 1 << the object's layer and is matched against camera masks.
struct DrawItem
{
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const Material> material;
    glm::mat4 model = glm::mat4(1.0f);
    uint32_t layerBit = 1;
    FarForm far;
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
             uint32_t layerBit = 1, FarForm far = {});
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
