#pragma once
#include "platform/render/MipChain.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlRenderer.h"

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace platform
{
namespace gl
{
// Unique meshes up to this size are merged into one buffer per material rather than drawn alone.
constexpr size_t k_MergeVertexLimit = 1024;

// No normal: the shader takes the face's from its surface.
struct SceneVertex
{
    glm::vec3 position;
    uint32_t color;
    glm::vec2 uv;
};

// What the program without a texture reads: a mesh's own buffer for it leaves out the uv, a third of
// its memory. The same offsets, so both strides share one vertex pipeline.
struct PlainVertex
{
    glm::vec3 position;
    uint32_t color;
};
static_assert(offsetof(PlainVertex, color) == offsetof(SceneVertex, color));

// The vertex array bound reads the scene's corners from the vertex buffer bound; the instance matrix
// is pointed at per draw.
void SceneAttributes(bool uvs = true);

// With mips, the smaller levels are made here unless given already made.
unsigned MakeTexture(int w, int h, const uint8_t* data, GLenum format, bool linear, bool repeat, bool mips,
                     const std::vector<MipLevel>* made = nullptr);

// Refills a buffer drawn from each frame. Its storage is kept and only grows: a glBufferData would have
// a software GL free it and allocate it again every frame.
void Refill(GLenum target, size_t& capacity, const void* data, size_t bytes);
} // namespace gl

struct GlRenderer::GpuMesh
{
    struct Section
    {
        int firstIndex = 0;
        int indexCount = 0;
        int vertexCount = 0; // that its indices use
    };
    std::weak_ptr<const Mesh> source;
    uint32_t revision = 0;
    FaceFilter faces = nullptr; // of a far form worked out here
    bool textured = false;
    unsigned vao = 0, vbo = 0, ibo = 0;
    bool shortIndices = false; // 16 bits each
    int indexCount = 0;
    int vertexCount = 0;
    Bounds bounds;
    // None unless the mesh has more than one.
    std::vector<Section> sections;
    std::vector<Bounds> sectionBounds;
    // A small mesh's vertices stay at hand, for merging into the frame's shared buffer.
    std::vector<gl::SceneVertex> vertices;
    std::vector<uint32_t> indices;
    ~GpuMesh()
    {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
};

struct GlRenderer::GpuTexture
{
    std::weak_ptr<const Texture> source;
    uint32_t revision = 0;
    unsigned id = 0;
    ~GpuTexture() { glDeleteTextures(1, &id); }
};

} // namespace platform
