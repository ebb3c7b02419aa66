/*
 * Turns meshes and textures into GL objects and caches them by the source's address, remaking an
 * entry when its source or revision no longer matches. Upload welds a mesh and fills its buffers
 * through Fill; UploadFarForm makes a reduced form, which for larger meshes is just another index
 * buffer over the near form's vertices. Both end in Describe, which works out counts, bounds and
 * sections. m_LastWeld carries the welded indices from Fill to FillShared, and Prepare drops them
 * at the end.
 */
#include "platform/render/gl/GlUploads.h"

#include "platform/core/Log.h"
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <span>
#include <glm/geometric.hpp>

namespace platform
{
namespace gl
{
// Records the layout in the bound vertex array, reading from the buffer bound to GL_ARRAY_BUFFER
// at the time, so both must be bound first. The offsets come from SceneVertex for either stride,
// so PlainVertex has to keep position and color at the same places.
void SceneAttributes(bool uvs)
{
    const GLsizei stride = uvs ? sizeof(SceneVertex) : sizeof(PlainVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(SceneVertex, position));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(SceneVertex, color));
    if (uvs)
    {
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(SceneVertex, uv));
    }
    // Attributes 4 to 7 advance once per instance instead of once per vertex. Their pointers are
    // not set here.
    for (int i = 0; i < 4; ++i)
    {
        glEnableVertexAttribArray(4 + i);
        glVertexAttribDivisor(4 + i, 1);
    }
}

// The caller owns the texture returned, which is left bound to the active unit. Any format other
// than GL_RED is stored and measured as four channels.
unsigned MakeTexture(int w, int h, const uint8_t* data, GLenum format, bool linear, bool repeat, bool mips,
                     const std::vector<MipLevel>* made)
{
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Rows are tightly packed. With GL's default alignment of 4, a one-channel row 5 pixels wide
    // would be read as 8 bytes and the image would skew.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLint internal = format == GL_RED ? GL_R8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, data);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mips ? GL_LINEAR_MIPMAP_LINEAR : (linear ? GL_LINEAR : GL_NEAREST));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    if (mips)
    {
        int channels = format == GL_RED ? 1 : 4;
        std::span<const uint8_t> pixels(data, static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(channels));
        std::vector<MipLevel> built;
        const std::vector<MipLevel>& levels = made ? *made : (built = MipChain::Build(w, h, channels, pixels));
        GLint level = 0;
        // Level 0 is already in place, so the first mip goes to level 1. No maximum level is set,
        // so the chain must run down to 1x1 for GL to treat the texture as complete.
        for (const MipLevel& mip : levels)
            glTexImage2D(GL_TEXTURE_2D, ++level, internal, mip.width, mip.height, 0, format, GL_UNSIGNED_BYTE, mip.pixels.data());
    }
    return tex;
}

// capacity must be the size of the buffer now bound to target. Growing by at least half keeps
// reallocations rare: from 1000 bytes, a need of 1100 allocates 1500, while a need of 4000
// allocates exactly 4000. Bytes past the new data keep old contents, so draws must go by their own
// counts.
void Refill(GLenum target, size_t& capacity, const void* data, size_t bytes)
{
    if (bytes > capacity)
    {
        capacity = std::max(bytes, capacity + capacity / 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}
} // namespace gl

using namespace gl;

namespace
{
// Fills the element buffer bound with indices, in 16 bits where the mesh's corners allow: under a
// software GL the buffer lives in the process's memory. True when they are 16 bits.
bool UploadIndices(const std::vector<uint32_t>& indices, size_t vertexCount)
{
    // With 65536 vertices the highest index is 65535, which still fits 16 bits; one vertex more
    // needs the wide form.
    if (vertexCount > 0x10000)
    {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        return false;
    }
    const std::vector<uint16_t> shorter(indices.begin(), indices.end());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shorter.size() * sizeof(uint16_t)), shorter.data(),
                 GL_STATIC_DRAW);
    return true;
}
} // namespace

// The map owns the result. Textured and untextured uploads of one mesh are separate entries, since
// their vertex layouts differ.
GlRenderer::GpuMesh* GlRenderer::Upload(const std::shared_ptr<const Mesh>& mesh, bool textured)
{
    auto& slot = (textured ? m_Meshes : m_UntexturedMeshes)[mesh.get()];
    // A stale entry may belong to a freed mesh whose address was reused.
    if (slot && slot->source.lock() == mesh && slot->revision == mesh->revision)
        return slot.get();
    // Tested only after the cache, so a mesh released since its upload still draws from its entry
    // while the revision is unchanged. The lookup above may have made an empty entry; erasing it
    // leaves slot dangling, hence the immediate return.
    if (mesh->released || !mesh->IsValid())
    {
        Log::Error(mesh->released ? "GlRenderer: mesh drawn other than as prepared skipped" : "GlRenderer: invalid mesh skipped");
        (textured ? m_Meshes : m_UntexturedMeshes).erase(mesh.get());
        return nullptr;
    }
    Fill(slot, mesh, *mesh, textured);
    return slot.get();
}

bool GlRenderer::Prepare(const std::shared_ptr<const Mesh>& mesh, const FarForm& far, const Material& material)
{
    bool textured = material.texture != nullptr;
    if (!m_Ready || !Upload(mesh, textured))
        return false;
    // A far mesh given outright wins over a face filter, and having neither counts as success. The
    // distant form is uploaded only if this first part succeeded.
    const bool ok = (far.mesh ? Upload(far.mesh, textured) != nullptr : !far.faces || UploadFarForm(mesh, far.faces, textured)) &&
                    (!far.distant || Upload(far.distant, textured));
    // The welded indices serve only to spare FillShared a second weld, so their memory is given
    // back here.
    m_LastWeld = LastWeld();
    return ok;
}

// Holds one far form per near mesh, so asking with another filter or texturing replaces the one
// before.
GlRenderer::GpuMesh* GlRenderer::UploadFarForm(const std::shared_ptr<const Mesh>& mesh, FaceFilter faces, bool textured)
{
    auto& slot = m_FarForms[mesh.get()];
    if (slot && slot->source.lock() == mesh && slot->revision == mesh->revision && slot->faces == faces &&
        slot->textured == textured)
        return slot.get();
    if (!faces || mesh->released || !mesh->IsValid())
        return nullptr;
    // Made afresh: a shared form has no vertex buffer of its own to fill.
    slot.reset();
    // Fill keeps a CPU copy of the vertices only for meshes small enough to merge. An empty copy
    // therefore means a large mesh, whose vertex buffer is shared; a small one gets a filled form
    // of its own, which can be merged too.
    const GpuMesh* near = Upload(mesh, textured);
    if (near && near->vertices.empty())
        FillShared(slot, *near, mesh, faces, textured);
    else
        Fill(slot, mesh, MeshBuilder::KeepTriangles(*mesh, faces), textured);
    slot->faces = faces;
    return slot.get();
}

// Builds an index buffer that picks the kept faces out of near's vertex buffer. That buffer must
// hold the weld of the same mesh with the same texturing, or the indices would point at the wrong
// vertices.
void GlRenderer::FillShared(std::unique_ptr<GpuMesh>& slot, const GpuMesh& near, const std::shared_ptr<const Mesh>& source,
                            FaceFilter faces, bool textured)
{
    const Mesh& mesh = *source;
    // Usually left by the Fill that just uploaded the near form; if that form came from the cache,
    // the weld is done again.
    if (m_LastWeld.mesh.lock() != source || m_LastWeld.revision != mesh.revision || m_LastWeld.textured != textured)
        m_LastWeld = {source, mesh.revision, textured, MeshBuilder::Weld(mesh, textured).indices};
    const std::vector<uint32_t>& welded = m_LastWeld.indices;
    // The filter sees each face as KeepTriangles shows it; the welded indices list the faces in the same order.
    std::vector<uint32_t> indices, sectionEnds;
    // Indexed by welded vertex and set only for kept faces, which is enough because Describe reads
    // only the vertices its indices name.
    std::vector<glm::vec3> positions(static_cast<size_t>(near.vertexCount));
    size_t section = 0;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
    {
        // Moves section ends from the full index list to the kept one. With ends 6 and 12 and only
        // the first face dropped, the first end becomes 3 on reaching t = 6 and the second becomes
        // 9 after the loop. A section that loses all its faces stays as an empty one, so section
        // numbers still match the mesh's.
        for (; section < mesh.sectionEnds.size() && mesh.sectionEnds[section] <= t; ++section)
            sectionEnds.push_back(static_cast<uint32_t>(indices.size()));
        const uint32_t* tri = &mesh.indices[t];
        glm::vec3 a = mesh.positions[tri[0]], b = mesh.positions[tri[1]], c = mesh.positions[tri[2]];
        if (!faces(mesh.normals[tri[0]], 0.5f * glm::length(glm::cross(b - a, c - a))))
            continue;
        for (size_t k = 0; k < 3; ++k)
        {
            indices.push_back(welded[t + k]);
            positions[welded[t + k]] = mesh.positions[tri[k]];
        }
    }
    for (; section < mesh.sectionEnds.size(); ++section)
        sectionEnds.push_back(static_cast<uint32_t>(indices.size()));
    // welded refers into m_LastWeld and must not be read after this.
    m_LastWeld = LastWeld();

    slot = std::make_unique<GpuMesh>();
    glGenVertexArrays(1, &slot->vao);
    glGenBuffers(1, &slot->ibo);
    glBindVertexArray(slot->vao);
    // Binding near's buffer here is what makes the new vertex array read the shared vertices.
    glBindBuffer(GL_ARRAY_BUFFER, near.vbo);
    SceneAttributes(textured);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
    slot->shortIndices = UploadIndices(indices, static_cast<size_t>(near.vertexCount));
    glBindVertexArray(0);
    slot->source = source;
    slot->revision = source->revision;
    slot->textured = textured;
    Describe(*slot, indices, sectionEnds, positions);
}

// mesh is either the source itself or a reduced copy of it. The entry records the source and its
// revision in both cases, since the cache checks compare those.
void GlRenderer::Fill(std::unique_ptr<GpuMesh>& slot, const std::shared_ptr<const Mesh>& source, const Mesh& mesh,
                      bool textured)
{
    // A refill reuses the GL objects and the layout set here, so an entry must never change
    // between textured and untextured.
    if (!slot)
    {
        slot = std::make_unique<GpuMesh>();
        glGenVertexArrays(1, &slot->vao);
        glGenBuffers(1, &slot->vbo);
        glGenBuffers(1, &slot->ibo);
        glBindVertexArray(slot->vao);
        glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
        SceneAttributes(textured);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
    }
    Mesh welded = MeshBuilder::Weld(mesh, textured);
    const bool merges = welded.VertexCount() <= k_MergeVertexLimit;
    // The long form only where the GL reads it or merging copies from it.
    std::vector<SceneVertex> vertices;
    if (textured || merges)
    {
        vertices.resize(welded.VertexCount());
        for (size_t i = 0; i < vertices.size(); ++i)
            vertices[i] = SceneVertex{welded.positions[i], welded.colors[i].ToRgba8(), welded.uvs[i]};
    }
    glBindVertexArray(slot->vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
    if (textured)
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SceneVertex)), vertices.data(), GL_STATIC_DRAW);
    else
    {
        std::vector<PlainVertex> plain(welded.VertexCount());
        for (size_t i = 0; i < plain.size(); ++i)
            plain[i] = PlainVertex{welded.positions[i], welded.colors[i].ToRgba8()};
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(plain.size() * sizeof(PlainVertex)), plain.data(), GL_STATIC_DRAW);
    }
    slot->shortIndices = UploadIndices(welded.indices, welded.VertexCount());
    glBindVertexArray(0);
    slot->source = source;
    slot->revision = source->revision;
    slot->textured = textured;
    Describe(*slot, welded.indices, welded.sectionEnds, welded.positions);
    // Replaces Describe's count, which leaves out vertices no index names. FillShared sizes its
    // positions by this number and needs room for every welded index.
    slot->vertexCount = static_cast<int>(welded.VertexCount());
    slot->bounds = welded.ComputeBounds();
    // Copies from an earlier revision must go even if the mesh is now too large to merge, as
    // UploadFarForm takes empty vertices as the sign of that.
    slot->vertices.clear();
    slot->indices.clear();
    if (merges)
    {
        slot->vertices = std::move(vertices);
        slot->indices = std::move(welded.indices);
    }
    else if (source.get() == &mesh)
        m_LastWeld = {source, mesh.revision, textured, std::move(welded.indices)};
}

// Counts each vertex once however many faces share it, and takes bounds only from vertices that
// are used.
void GlRenderer::Describe(GpuMesh& slot, const std::vector<uint32_t>& indices, const std::vector<uint32_t>& sectionEnds,
                          const std::vector<glm::vec3>& positions)
{
    // Remembers where a vertex was last counted: 0 after the whole-mesh pass, then the section's
    // end plus one. With ends 3 and 9, a vertex used in both goes from 0 to 4 to 10 and counts
    // once in each, with no clearing between sections.
    std::vector<uint32_t> seen(positions.size(), UINT32_MAX);
    slot.indexCount = static_cast<int>(indices.size());
    slot.vertexCount = 0;
    slot.bounds = Bounds();
    for (uint32_t v : indices)
        if (seen[v] == UINT32_MAX)
        {
            seen[v] = 0;
            ++slot.vertexCount;
            slot.bounds.Encapsulate(positions[v]);
        }
    slot.sections.clear();
    slot.sectionBounds.clear();
    // A single section would only repeat the whole mesh, so the lists stay empty then.
    if (sectionEnds.size() > 1)
    {
        uint32_t begin = 0;
        for (uint32_t end : sectionEnds)
        {
            GpuMesh::Section& section = slot.sections.emplace_back();
            Bounds& bounds = slot.sectionBounds.emplace_back();
            section.firstIndex = static_cast<int>(begin);
            section.indexCount = static_cast<int>(end - begin);
            for (uint32_t i = begin; i < end; ++i)
            {
                uint32_t v = indices[i];
                bounds.Encapsulate(positions[v]);
                if (seen[v] != end + 1)
                {
                    seen[v] = end + 1;
                    ++section.vertexCount;
                }
            }
            begin = end;
        }
    }
}

// Falls back to the white texture for a null or unusable one, so the caller always has an id to
// bind. The cache keeps ownership of the others.
unsigned GlRenderer::TextureFor(const std::shared_ptr<const Texture>& texture)
{
    if (!texture)
        return m_WhiteTexture;
    auto& slot = m_Textures[texture.get()];
    if (slot && slot->source.lock() == texture && slot->revision == texture->revision)
        return slot->id;
    if (texture->width <= 0 || texture->height <= 0 ||
        texture->rgba.size() < static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height) * 4)
    {
        Log::Error("GlRenderer: texture without pixels skipped");
        m_Textures.erase(texture.get());
        return m_WhiteTexture;
    }
    if (!slot)
        slot = std::make_unique<GpuTexture>();
    else
        glDeleteTextures(1, &slot->id);
    // linearFilter also decides on mipmaps: a texture with nearest filtering gets level 0 alone.
    slot->id = MakeTexture(texture->width, texture->height, texture->rgba.data(), GL_RGBA, texture->linearFilter,
                           texture->repeat, texture->linearFilter);
    slot->source = texture;
    slot->revision = texture->revision;
    return slot->id;
}

} // namespace platform
