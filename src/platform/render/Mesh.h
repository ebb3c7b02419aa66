#pragma once
#include "platform/render/Color.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace platform
{

// An axis-aligned box; empty while min > max.
struct Bounds
{
    glm::vec3 min = glm::vec3(1e30f);
    glm::vec3 max = glm::vec3(-1e30f);

    bool IsEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return IsEmpty() ? glm::vec3(0.0f) : max - min; }
    void Encapsulate(const glm::vec3& p);
    // The box around this one after the transform (its eight corners).
    Bounds Transformed(const glm::mat4& m) const;
};

// Triangle geometry with one normal, colour and uv per vertex. The builders emit unshared
// vertices with face normals, which gives the flat-shaded look.
struct Mesh
{
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<Color> colors;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices; // three per triangle
    // A large mesh seen from inside it (a stretch of track) is culled section by section: each
    // entry ends a section of indices, in increasing order, the last at indices.size(). Empty: one
    // section.
    std::vector<uint32_t> sectionEnds;
    // Bump after editing a mesh that has been drawn so the GL copy is refreshed.
    uint32_t revision = 0;
    // Set by ReleaseArrays: the backend's copy is all there is, so the mesh draws only as prepared.
    bool released = false;

    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    Bounds ComputeBounds() const;
    // Every attribute array matches positions, every index is in range and the sections end on
    // triangles, in order, the last at the end.
    bool IsValid() const;
    // Frees every array, for a mesh the backend has its own copies of (RenderSystem::Prepare).
    void ReleaseArrays();
};

} // namespace platform
