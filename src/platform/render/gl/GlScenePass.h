#pragma once
#include "platform/render/DrawList.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlUploads.h"

#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>
#include <vector>

namespace platform
{

struct GlRenderer::Batch
{
    const Material* material = nullptr;
    const GpuMesh* mesh = nullptr; // null: a range of the merged buffer
    size_t firstInstance = 0;
    size_t instanceCount = 1;
    size_t firstIndex = 0; // of the mesh's or the merged buffer's indices
    size_t indexCount = 0;
    bool billboard = false;
    size_t vertexCount = 0; // one instance's
    bool mirrored = false;  // its instances' placements mirror it, so its faces wind the other way
    float farDepth = 0.0f;  // the least of its items' far depths
};

// The lists a scene draw plans with, kept between frames so that drawing allocates nothing.
struct GlRenderer::FrameScratch
{
    struct Visible
    {
        const DrawItem* item;
        GpuMesh* mesh;
        float distance;
        int firstIndex;
        int indexCount;
        int vertexCount;
        float fade = 1.0f; // the share of its size it is drawn at
        bool mirrored = false;
        // How far ahead its bounds reach: opaque items are drawn by it, near to far. By the origin the
        // sky around the camera would come first and be shaded all over.
        float farDepth = 0.0f;
        bool Whole() const { return firstIndex == 0 && indexCount == mesh->indexCount; }
        glm::mat4 Model() const
        {
            return fade < 1.0f ? glm::scale(item->model, glm::vec3(fade)) : item->model;
        }
    };
    std::vector<glm::mat4> instances;
    std::vector<gl::SceneVertex> merged;
    std::vector<uint32_t> mergedIndices;
    std::vector<Batch> batches;
    std::vector<Visible> opaque, transparent;
    std::vector<const Visible*> singles;
    std::vector<const Billboard*> boards;
};

} // namespace platform
