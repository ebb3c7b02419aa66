/*
 * Grows boxes around points, and checks or frees the parallel arrays of a mesh.
 */
#include "platform/render/Mesh.h"

#include <glm/common.hpp>

namespace platform
{

void Bounds::Encapsulate(const glm::vec3& p)
{
    min = glm::min(min, p);
    max = glm::max(max, p);
}

Bounds Bounds::Transformed(const glm::mat4& m) const
{
    Bounds out;
    // The corners of an empty box are its 1e30 sentinels; encapsulating them would give a huge box
    // that no longer counts as empty.
    if (IsEmpty())
        return out;
    for (int i = 0; i < 8; ++i)
    {
        // Each bit of i picks one axis: i = 5 (binary 101) takes max.x, min.y, max.z.
        glm::vec3 corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
        out.Encapsulate(glm::vec3(m * glm::vec4(corner, 1.0f)));
    }
    return out;
}

Bounds Mesh::ComputeBounds() const
{
    Bounds b;
    for (const auto& p : positions)
        b.Encapsulate(p);
    return b;
}

bool Mesh::IsValid() const
{
    size_t n = positions.size();
    if (normals.size() != n || colors.size() != n || uvs.size() != n || indices.size() % 3 != 0)
        return false;
    for (uint32_t i : indices)
        if (i >= n)
            return false;
    uint32_t last = 0;
    for (uint32_t end : sectionEnds)
    {
        // Equal neighbours pass, so a section may be empty.
        if (end < last || end % 3 != 0)
            return false;
        last = end;
    }
    return sectionEnds.empty() || last == indices.size();
}

namespace
{
// Assigning {} would keep the capacity.
template <typename T>
void Free(std::vector<T>& v)
{
    std::vector<T>().swap(v);
}
} // namespace

void Mesh::ReleaseArrays()
{
    // The default destructor-free swap also returns the capacity.
    Free(positions);
    Free(normals);
    Free(colors);
    Free(uvs);
    Free(indices);
    Free(sectionEnds);
    released = true;
}

} // namespace platform
