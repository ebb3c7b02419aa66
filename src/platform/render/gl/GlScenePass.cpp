/*
 * Draws one camera's view of a draw list in two stages: plan on the CPU, then submit. Planning
 * culls the items, picks a form for each, and gathers instance matrices, merged geometry and
 * batches in m_Scratch, opaque batches first, then transparent ones, then billboards. Only when
 * nothing more will be appended are the shared buffers uploaded, because batches refer to them by
 * offset. Submission then walks the batches in order, with the sky between the opaque and the
 * blended ones and a possible warm-up draw last.
 */
#include "platform/render/gl/GlScenePass.h"

#include "platform/render/Culling.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/render/WorldBend.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlPrograms.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace platform
{
using namespace gl;

namespace
{
// Points the per-instance matrix at the given instance in the shared instance buffer.
void InstancePointer(unsigned buffer, size_t firstInstance)
{
    // glVertexAttribPointer records the buffer bound at the time, so the bind comes first. A mat4
    // fills four attribute slots, 4 to 7, one column each: instance 3, column 2 starts at byte 3 *
    // 64 + 2 * 16 = 224. Moving the pointers takes the place of a base instance, which ES 3.0 does
    // not have.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (int i = 0; i < 4; ++i)
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              (void*)(firstInstance * sizeof(glm::mat4) + sizeof(glm::vec4) * i));
}

glm::vec3 Rgb(Color c) { return glm::vec3(c.r, c.g, c.b); }

// How far ahead of the eye the farthest corner of the box lies once model places it.
float FarDepth(const Bounds& box, const glm::mat4& model, glm::vec3 eye, glm::vec3 forward)
{
    // The centre's depth plus the reach of the half size along forward. Transposing the model's
    // 3x3 part brings forward into the box's own axes, and abs picks the farthest corner without
    // visiting all eight. An unrotated box 4 deep with its centre 10 ahead gives 10 + 2 = 12.
    glm::vec3 center = glm::vec3(model * glm::vec4(box.Center(), 1.0f));
    glm::vec3 along = glm::transpose(glm::mat3(model)) * forward;
    return glm::dot(center - eye, forward) + glm::dot(box.Size() * 0.5f, glm::abs(along));
}

#ifdef FISHBONE_GLES
// A tiled GPU, as on phones, reads back from memory whatever a frame neither clears nor invalidates.
constexpr bool k_SkyReplacesColourClear = false;
#else
// Elsewhere the frame is drawn in place, and a software GL would clear every pixel the sky writes anyway.
constexpr bool k_SkyReplacesColourClear = true;
#endif
} // namespace

// Can run several times a frame, once per camera. It needs Init and a size from BeginFrame, and
// draws nothing if either is missing or the viewport rounds down to no pixels.
void GlRenderer::DrawScene(const RenderCamera& camera, const DrawList& list, const RenderSettings& settings)
{
    if (!m_Ready || m_Width <= 0 || m_Height <= 0)
        return;
    int vx = static_cast<int>(camera.viewport.x * m_Width), vy = static_cast<int>(camera.viewport.y * m_Height);
    int vw = static_cast<int>(camera.viewport.width * m_Width), vh = static_cast<int>(camera.viewport.height * m_Height);
    if (vw <= 0 || vh <= 0)
        return;
    glViewport(vx, vy, vw, vh);
    glScissor(vx, vy, vw, vh);
    // glClear ignores the viewport and obeys only the scissor, so without it one camera's clear
    // would wipe the whole drawable.
    glEnable(GL_SCISSOR_TEST);
    // Clearing depth also obeys the depth mask, which must be on here.
    glDepthMask(GL_TRUE);
    const Material* skyMaterial = nullptr;
    GpuMesh* sky = nullptr;
    if (camera.clearFlags == ClearFlags::SKYBOX && settings.skyMesh)
    {
        skyMaterial = settings.skyMaterial ? settings.skyMaterial.get() : m_DefaultSky.get();
        // Fetched before the clear, because whether the colour can be left uncleared depends on
        // the sky mesh being there.
        sky = Upload(settings.skyMesh, skyMaterial->texture != nullptr);
    }
    // The fog colour also fills the background when SKYBOX is asked for but there is no mesh to
    // draw.
    Color clear = camera.clearFlags == ClearFlags::SOLID_COLOR ? camera.backgroundColor : settings.fogColor;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    // An opaque sky round the camera writes every pixel the items leave.
    if (k_SkyReplacesColourClear && sky && !skyMaterial->transparent)
        glClear(GL_DEPTH_BUFFER_BIT);
    else if (camera.clearFlags == ClearFlags::SKYBOX || camera.clearFlags == ClearFlags::SOLID_COLOR)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    else if (camera.clearFlags == ClearFlags::DEPTH_ONLY)
        glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    glm::mat4 view = camera.View();
    glm::mat4 viewProjection = camera.Projection(float(vw) / float(vh)) * view;
    glm::vec3 forward = camera.Forward();
    SceneCulling culling(camera, viewProjection,
                         WorldBend{camera.position, forward, ShaderGlobals::GetGlobalFloat(ShaderGlobals::k_CurveStrength),
                                   settings.bendSidewaysRatio},
                         settings);

    // Plan every batch first so each buffer is uploaded once.
    using Visible = FrameScratch::Visible;
    // The names bind to FrameScratch's members by position, so their order here must follow the
    // struct's. Reusing the vectors keeps their capacity from pass to pass; singles is emptied per
    // material further down.
    auto& [instances, merged, mergedIndices, batches, opaque, transparent, singles, boards] = *m_Scratch;
    instances.assign(1, glm::mat4(1.0f)); // instance 0 serves the merged ranges
    merged.clear();
    mergedIndices.clear();
    batches.clear();
    opaque.clear();
    transparent.clear();
    boards.clear();
    for (const DrawItem& item : list.items())
    {
        // Items outside the mask are not counted as culled.
        if (!(item.layerBit & camera.cullingMask))
            continue;
        bool textured = item.material->texture != nullptr;
        GpuMesh* mesh = Upload(item.mesh, textured);
        if (!mesh || mesh->indexCount == 0)
            continue;
        float fade = 1.0f;
        DrawForm form = culling.Choose(item, mesh->bounds, &fade);
        if (form == DrawForm::HIDDEN || fade <= 0.0f)
        {
            ++m_Stats.itemsCulled;
            continue;
        }
        // May return null when a form cannot be had; both users below then fall back to the near
        // mesh.
        auto formMesh = [&](DrawForm f) -> GpuMesh* {
            if (f == DrawForm::DISTANT)
                return Upload(item.far.distant, textured);
            if (f == DrawForm::FAR)
                return item.far.mesh ? Upload(item.far.mesh, textured) : UploadFarForm(item.mesh, item.far.faces, textured);
            return mesh;
        };
        std::vector<Visible>& into = item.material->transparent ? transparent : opaque;
        // Measured to the model's origin along the view axis, and used to order transparent items.
        // Opaque ones go by farDepth instead.
        float distance = glm::dot(glm::vec3(item.model[3]) - camera.position, forward);
        // A negative determinant means an odd number of flipped axes: a scale of (-1, 1, 1) gives
        // -1 and turns every triangle's winding round.
        bool mirrored = glm::determinant(glm::mat3(item.model)) < 0.0f;
        if (mesh->sections.empty())
        {
            if (GpuMesh* other = formMesh(form); other && other->indexCount > 0)
                mesh = other;
            ++m_Stats.itemsDrawn;
            into.push_back(Visible{&item, mesh, distance, 0, mesh->indexCount, mesh->vertexCount, fade, mirrored});
            into.back().farDepth = FarDepth(mesh->bounds, item.model, camera.position, forward);
            continue;
        }
        // Section by section: each run of neighbours drawn alike is one range.
        size_t before = into.size();
        culling.ChooseSections(item, mesh->sectionBounds, [&](DrawForm runForm, size_t first, size_t end) {
            GpuMesh* source = formMesh(runForm);
            // A form in other sections cannot stand in part by part.
            if (!source || source->sections.size() != mesh->sections.size())
                source = mesh;
            // One draw covers the run because its sections lie one after another in the index
            // buffer: from a first index of 300 to a last section at 600 with 150 indices, the
            // count is 600 + 150 - 300 = 450.
            const GpuMesh::Section &a = source->sections[first], &b = source->sections[end - 1];
            int vertices = 0;
            for (size_t k = first; k < end; ++k)
                vertices += source->sections[k].vertexCount;
            if (int count = b.firstIndex + b.indexCount - a.firstIndex; count > 0)
            {
                Bounds box;
                for (size_t k = first; k < end; ++k)
                {
                    // The near mesh's boxes serve for whichever form was chosen, since both have
                    // the same number of sections.
                    box.Encapsulate(mesh->sectionBounds[k].min);
                    box.Encapsulate(mesh->sectionBounds[k].max);
                }
                into.push_back(Visible{&item, source, distance, a.firstIndex, count, vertices, fade, mirrored});
                into.back().farDepth = FarDepth(box, item.model, camera.position, forward);
            }
        });
        // Counts the item once however many ranges it gave, and as culled if it gave none.
        ++(into.size() > before ? m_Stats.itemsDrawn : m_Stats.itemsCulled);
    }

    // Named captures: the web toolchain's compiler cannot capture structured bindings.
    auto appendMerged = [&merged = merged, &mergedIndices = mergedIndices](const Visible& visible) {
        const GpuMesh& m = *visible.mesh;
        // The mesh's indices start at 0, so they are shifted by the vertices already merged. This
        // must be read before the vertices are appended.
        uint32_t base = static_cast<uint32_t>(merged.size());
        glm::mat4 model = visible.Model();
        for (const SceneVertex& v : m.vertices)
            merged.push_back(SceneVertex{glm::vec3(model * glm::vec4(v.position, 1.0f)), v.color, v.uv});
        // In world space a mirrored triangle must wind the other way round to face out.
        const size_t second = visible.mirrored ? 2 : 1, third = 3 - second;
        // A mirrored triangle 0, 1, 2 is written as 0, 2, 1, so the merged range can be drawn with
        // the ordinary front face.
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
            mergedIndices.insert(mergedIndices.end(),
                                 {base + m.indices[i], base + m.indices[i + second], base + m.indices[i + third]});
    };

    // Comparing addresses has no meaning beyond bringing equal draws together. The keys up to
    // mirrored are those sameDraw tests, so each run ends up contiguous, and farDepth comes last
    // so that a run begins with its nearest item.
    std::sort(opaque.begin(), opaque.end(), [](const Visible& a, const Visible& b) {
        if (a.item->material != b.item->material)
            return a.item->material < b.item->material;
        if (a.mesh != b.mesh)
            return a.mesh < b.mesh;
        if (a.firstIndex != b.firstIndex)
            return a.firstIndex < b.firstIndex;
        if (a.indexCount != b.indexCount)
            return a.indexCount < b.indexCount;
        if (a.mirrored != b.mirrored)
            return a.mirrored < b.mirrored;
        return a.farDepth < b.farDepth;
    });
    auto sameDraw = [](const Visible& a, const Visible& b) {
        return a.item->material == b.item->material && a.mesh == b.mesh && a.firstIndex == b.firstIndex &&
               a.indexCount == b.indexCount && a.mirrored == b.mirrored;
    };
    for (size_t i = 0; i < opaque.size();)
    {
        const Material* material = opaque[i].item->material.get();
        // Instance 0 is the identity, which suits vertices already in world space. The counts are
        // filled in once the material's singles are appended.
        Batch mergedBatch{material, nullptr, 0, 1, mergedIndices.size(), 0, false, 0};
        size_t firstVertex = merged.size();
        singles.clear();
        while (i < opaque.size() && opaque[i].item->material.get() == material)
        {
            size_t run = i;
            while (run < opaque.size() && sameDraw(opaque[run], opaque[i]))
                ++run;
            // Merging copies a mesh's whole index list, so a range of sections cannot take this
            // way, nor can a mesh that holds no vertices on the CPU.
            if (run - i == 1 && !opaque[i].mesh->vertices.empty() && opaque[i].Whole())
                singles.push_back(&opaque[i]);
            else
            {
                Batch b{material, opaque[i].mesh, instances.size(), run - i, static_cast<size_t>(opaque[i].firstIndex),
                        static_cast<size_t>(opaque[i].indexCount), false, static_cast<size_t>(opaque[i].vertexCount),
                        opaque[i].mirrored};
                // The run is sorted, so this is the depth of its nearest item.
                b.farDepth = opaque[i].farDepth;
                for (size_t k = i; k < run; ++k)
                    instances.push_back(opaque[k].Model());
                batches.push_back(b);
            }
            i = run;
        }
        // Near to far, here and between batches below: what is hidden then fails the depth test before
        // it is shaded.
        std::sort(singles.begin(), singles.end(), [](const Visible* a, const Visible* b) {
            // Equal depths fall back to the address, which keeps the order the same as in opaque.
            return a->farDepth != b->farDepth ? a->farDepth < b->farDepth : a < b;
        });
        for (const Visible* single : singles)
            appendMerged(*single);
        mergedBatch.indexCount = mergedIndices.size() - mergedBatch.firstIndex;
        mergedBatch.vertexCount = merged.size() - firstVertex;
        mergedBatch.farDepth = singles.empty() ? 0.0f : singles.front()->farDepth;
        if (mergedBatch.indexCount)
            batches.push_back(mergedBatch);
    }
    // Insertion sort: stable and without a buffer, for a few dozen batches.
    for (size_t i = 1; i < batches.size(); ++i)
        for (size_t k = i; k > 0 && batches[k].farDepth < batches[k - 1].farDepth; --k)
            std::swap(batches[k], batches[k - 1]);

    // Taken after the sort and before any blended batch is added: it marks where the sky goes, and
    // nothing from here on may be reordered.
    const size_t opaqueBatches = batches.size();

    // Transparent items back to front; neighbours with the same mesh and material share a call.
    std::sort(transparent.begin(), transparent.end(), [](const Visible& a, const Visible& b) { return a.distance > b.distance; });
    for (size_t i = 0; i < transparent.size();)
    {
        size_t run = i;
        // Only direct neighbours are joined, so sharing a call never breaks the back to front
        // order.
        while (run < transparent.size() && sameDraw(transparent[run], transparent[i]))
            ++run;
        Batch b{transparent[i].item->material.get(), transparent[i].mesh, instances.size(), run - i,
                static_cast<size_t>(transparent[i].firstIndex), static_cast<size_t>(transparent[i].indexCount), false,
                static_cast<size_t>(transparent[i].vertexCount), transparent[i].mirrored};
        for (size_t k = i; k < run; ++k)
            instances.push_back(transparent[k].Model());
        batches.push_back(b);
        i = run;
    }

    // Billboards: one merged range per material, each sorted back to front.
    for (const Billboard& b : list.billboards())
        if ((b.layerBit & camera.cullingMask) && b.material)
            boards.push_back(&b);
    // Ties keep the list's order (the pointers' order), as a stable sort would, without its buffer.
    std::sort(boards.begin(), boards.end(), [&](const Billboard* a, const Billboard* b) {
        if (a->material != b->material)
            return a->material < b->material;
        float da = glm::dot(a->position - camera.position, forward), db = glm::dot(b->position - camera.position, forward);
        if (da != db)
            return da > db;
        return a < b;
    });
    // The rows of the view rotation are the camera's axes in world space; glm indexes by column
    // first, hence view[0][0], view[1][0], view[2][0].
    glm::vec3 right = glm::vec3(view[0][0], view[1][0], view[2][0]);
    glm::vec3 up = glm::vec3(view[0][1], view[1][1], view[2][1]);
    for (size_t i = 0; i < boards.size();)
    {
        Batch b{boards[i]->material.get(), nullptr, 0, 1, mergedIndices.size(), 0, true};
        size_t firstVertex = merged.size();
        for (; i < boards.size() && boards[i]->material.get() == b.material; ++i)
        {
            const Billboard& bb = *boards[i];
            // Half the size turned by the rotation: size 2 at rotation 0 gives c = 1 and s = 0, so
            // the corners lie at plus and minus one right and one up.
            float c = std::cos(bb.rotation) * bb.size * 0.5f, s = std::sin(bb.rotation) * bb.size * 0.5f;
            glm::vec3 ax = right * c + up * s, ay = -right * s + up * c;
            uint32_t base = static_cast<uint32_t>(merged.size());
            uint32_t rgba = bb.color.ToRgba8();
            merged.push_back(SceneVertex{bb.position - ax - ay, rgba, glm::vec2(0, 1)});
            merged.push_back(SceneVertex{bb.position + ax - ay, rgba, glm::vec2(1, 1)});
            merged.push_back(SceneVertex{bb.position + ax + ay, rgba, glm::vec2(1, 0)});
            merged.push_back(SceneVertex{bb.position - ax + ay, rgba, glm::vec2(0, 0)});
            mergedIndices.insert(mergedIndices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
        b.indexCount = mergedIndices.size() - b.firstIndex;
        b.vertexCount = merged.size() - firstVertex;
        batches.push_back(b);
    }

    size_t skyInstance = 0;
    if (sky)
    {
        skyInstance = instances.size();
        // Centred on the camera, so moving never brings the sky nearer.
        instances.push_back(glm::translate(glm::mat4(1.0f), camera.position));
    }

    // One pair not built yet, drawn as a point behind the camera that clipping throws away.
    const WarmUp* warm = nullptr;
    size_t warmIndex = 0, warmInstance = 0;
    // The first frame is spared, and m_WarmedFrame allows one warm-up a frame even when several
    // cameras draw.
    if (m_FrameCounter > 1 && m_WarmedFrame != m_FrameCounter)
        for (const WarmUp& w : k_WarmUps)
            if (!(m_Built & BuiltBit(w.program, w.blend, w.repointed)))
            {
                warm = &w;
                m_WarmedFrame = m_FrameCounter;
                warmIndex = mergedIndices.size();
                warmInstance = instances.size();
                // One matrix for each re-pointing, so that every draw of the warm-up moves the
                // pointer to a new offset.
                if (w.repointed)
                    instances.insert(instances.end(), k_Repoints, glm::mat4(1.0f));
                uint32_t base = static_cast<uint32_t>(merged.size());
                for (int k = 0; k < 3; ++k)
                    merged.push_back(SceneVertex{camera.position - forward, 0xFFFFFFFFu, glm::vec2(0.0f)});
                mergedIndices.insert(mergedIndices.end(), {base, base + 1, base + 2});
                break;
            }

    glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer);
    // Never empty, as instance 0 is always there.
    Refill(GL_ARRAY_BUFFER, m_InstanceBytes, instances.data(), instances.size() * sizeof(glm::mat4));
    // The index buffer binding belongs to the vertex array. Without this bind, the index refill
    // below would go to whichever array was bound last.
    glBindVertexArray(m_MergedVao);
    if (!merged.empty())
    {
        glBindBuffer(GL_ARRAY_BUFFER, m_MergedVbo);
        Refill(GL_ARRAY_BUFFER, m_MergedBytes, merged.data(), merged.size() * sizeof(SceneVertex));
        Refill(GL_ELEMENT_ARRAY_BUFFER, m_MergedIndexBytes, mergedIndices.data(), mergedIndices.size() * sizeof(uint32_t));
    }

    PassUniforms& pass = *m_Pass;
    // Makes every program's pass-wide uniforms out of date at once.
    ++m_PassCounter;
    // Other drawing may have changed the current program since the last pass, so the first bind
    // must call Use again.
    m_Scene = nullptr;
    pass.viewProjection = viewProjection;
    pass.cameraPosition = camera.position;
    pass.cameraForward = forward;
    pass.bendSide = settings.bendSidewaysRatio;
    // Normalising a zero vector would give NaN, so a missing direction becomes straight down.
    pass.lightDirection = glm::length(settings.lightDirection) > 0 ? glm::normalize(settings.lightDirection) : glm::vec3(0, -1, 0);
    pass.lightColor = Rgb(settings.lightColor) * settings.lightIntensity;
    pass.ambient = Rgb(settings.ambient);
    pass.fogColor = Rgb(settings.fogColor);
    pass.fogRange = glm::vec2(settings.fogStart, settings.fogEnd);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    // The sky is drawn at exactly the far plane, the depth the buffer is cleared to, so a strict
    // less-than would reject it.
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW); // left-handed world: outward faces wind clockwise on screen
    glCullFace(GL_BACK);

    auto draw = [&](const GpuMesh* mesh, size_t firstInstance, size_t instanceCount, size_t firstIndex, size_t indexCount,
                    size_t vertexCount) {
        glBindVertexArray(mesh ? mesh->vao : m_MergedVao);
        // Attribute pointers are stored in the bound vertex array, so they are set after it is
        // bound, and again for each draw because the batches start at different instances.
        InstancePointer(m_InstanceBuffer, firstInstance);
        const bool shortIndices = mesh && mesh->shortIndices;
        // The offset is in bytes: first index 300 is byte 600 with 16-bit indices and 1200 with
        // 32-bit ones. The merged buffers always use 32-bit indices.
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount), shortIndices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                (void*)(firstIndex * (shortIndices ? sizeof(uint16_t) : sizeof(uint32_t))),
                                static_cast<GLsizei>(instanceCount));
        ++m_Stats.drawCalls;
        m_Stats.triangles += static_cast<int>(indexCount / 3 * instanceCount);
        m_Stats.vertices += static_cast<int>(vertexCount * instanceCount);
    };
    auto drawSky = [&] {
        if (!sky)
            return;
        if (!BindMaterial(*skyMaterial, settings, true, false))
            return;
        if (skyMaterial->texture)
            glBindTexture(GL_TEXTURE_2D, TextureFor(skyMaterial->texture));
        draw(sky, skyInstance, 1, 0, static_cast<size_t>(sky->indexCount), static_cast<size_t>(sky->vertexCount));
    };

    // The statistics add up over the frame's cameras, so flushing counts from where this pass
    // begins.
    int flushedAt = m_Stats.triangles;
    for (size_t i = 0; i < batches.size(); ++i)
    {
        if (m_FlushTriangles > 0 && m_Stats.triangles - flushedAt >= m_FlushTriangles)
        {
            glFlush();
            flushedAt = m_Stats.triangles;
        }
        // Reached at the first blended batch, which needs the sky already behind it.
        if (i == opaqueBatches)
            drawSky();
        const Batch& b = batches[i];
        if (!BindMaterial(*b.material, settings, false, b.billboard))
            continue;
        // A billboard always uses the textured program, so without a texture of its own it takes
        // the soft dot. Other untextured batches sample nothing and need no bind.
        if (b.billboard || b.material->texture)
            glBindTexture(GL_TEXTURE_2D, b.billboard && !b.material->texture ? m_DotTexture : TextureFor(b.material->texture));
        // Only batches with their own model matrices need this; merged triangles were rewound as
        // they were copied.
        glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        if (b.mesh)
            draw(b.mesh, b.firstInstance, b.instanceCount, b.firstIndex, b.indexCount, b.vertexCount);
        else
            draw(nullptr, 0, 1, b.firstIndex, b.indexCount, b.vertexCount);
    }
    // With no blended batches the loop never gets to that index, so the sky is drawn here.
    if (opaqueBatches == batches.size())
        drawSky();
    if (warm)
    {
        // Has just the flags that lead BlendOf to the wanted pair; the billboard flag selects the
        // textured program without needing a texture.
        Material probe;
        probe.transparent = warm->blend != k_Opaque;
        probe.additive = warm->blend == k_Add;
        bool billboard = warm->program == k_Textured;
        if (BindMaterial(probe, settings, false, billboard))
        {
            if (billboard)
                glBindTexture(GL_TEXTURE_2D, m_DotTexture);
            // BindMaterial has already noted this pair, so one draw completes it.
            if (!warm->repointed)
                draw(nullptr, 0, 1, warmIndex, 3, 3);
            else
            {
                // A vertex array of its own over the merged buffers, whose contents this pass has
                // just refilled. These draws bypass the draw helper and so stay out of the
                // statistics.
                glBindVertexArray(m_WarmVao);
                for (int k = 0; k < k_Repoints; ++k)
                {
                    InstancePointer(m_InstanceBuffer, warmInstance + static_cast<size_t>(k));
                    glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, (void*)(warmIndex * sizeof(uint32_t)), 1);
                }
                // The re-pointed bit is separate from the pair's and is set only here, after the
                // draws.
                m_Built |= BuiltBit(warm->program, warm->blend, true);
            }
        }
    }
    // Unbound so that a later index buffer bind cannot alter a mesh's vertex array. Depth writes
    // and blending go back to the state that clears and opaque drawing expect.
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace platform
