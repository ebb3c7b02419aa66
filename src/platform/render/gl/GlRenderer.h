#pragma once
#include "platform/render/DrawList.h"
#include "platform/render/RenderCamera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/gl/GlShader.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform
{

class FontAtlas;
class IconAtlas;

// What the last frame cost the GPU side.
struct RenderStats
{
    int drawCalls = 0;
    int triangles = 0;
    int vertices = 0; // submitted, each instance counted
    int itemsDrawn = 0;
    int itemsCulled = 0;
};

// Draws draw lists with OpenGL 3.3 core (shaders kept to what GL ES 3.0 accepts): per camera the
// opaque items batched by material (instanced per mesh, small unique meshes merged), the sky behind
// them, then transparent items and billboards back to front, and finally the UI in one call. Needs a
// current GL context for its whole life.
//
// A software GL builds a pipeline, 50-100 ms, the first time it meets a program with a blend state.
// The first frame builds only what it draws; each later frame builds one more of the pairs play may
// need, with a draw that is clipped away, so that none is built in the middle of a run.
class GlRenderer
{
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders and uploads the atlases (which must outlive the renderer).
    bool Init(const FontAtlas* fonts, const IconAtlas* icons);
    // Frees GL objects; call while the context is still current.
    void Shutdown();

    // Starts a frame on a drawable of the given pixel size and resets the statistics.
    void BeginFrame(int width, int height);
    // Draws the items whose layer bit is in the camera's mask.
    void DrawScene(const RenderCamera& camera, const DrawList& list, const RenderSettings& settings);
    void DrawUi(const UiDrawList& list);
    // Uploads mesh and its far forms now, as drawing it with material would; false if any failed.
    bool Prepare(const std::shared_ptr<const Mesh>& mesh, const FarForm& far, const Material& material);
    const RenderStats& stats() const { return m_Stats; }

    // The current back buffer as RGBA, top row first.
    std::vector<uint8_t> ReadPixels() const;
    bool WriteScreenshot(const std::string& path) const;
    int width() const { return m_Width; }
    int height() const { return m_Height; }

private:
    struct GpuMesh;
    struct GpuTexture;
    struct Batch;
    struct FrameScratch;
    // Untextured draws share the corners that only their uvs kept apart.
    GpuMesh* Upload(const std::shared_ptr<const Mesh>& mesh, bool textured);
    // The far form the filter makes of mesh, worked out on first use and kept while mesh lives.
    GpuMesh* UploadFarForm(const std::shared_ptr<const Mesh>& mesh, FaceFilter faces, bool textured);
    void Fill(std::unique_ptr<GpuMesh>& slot, const std::shared_ptr<const Mesh>& source, const Mesh& mesh, bool textured);
    // A large mesh's far form draws the near form's vertices through indices of its own: under a
    // software GL a second vertex buffer costs its memory twice over.
    void FillShared(std::unique_ptr<GpuMesh>& slot, const GpuMesh& near, const std::shared_ptr<const Mesh>& source,
                    FaceFilter faces, bool textured);
    // Counts, bounds and sections of the indices in slot, whose corners lie at positions.
    static void Describe(GpuMesh& slot, const std::vector<uint32_t>& indices, const std::vector<uint32_t>& sectionEnds,
                         const std::vector<glm::vec3>& positions);
    unsigned TextureFor(const std::shared_ptr<const Texture>& texture);
    // Uses the program the material needs and sets the material's uniforms and blend state; false
    // if that program would not build, and nothing is to be drawn with it.
    bool BindMaterial(const Material& material, const RenderSettings& settings, bool sky, bool billboard);
    // Null if the program would not build (logged once).
    GlShader* UseSceneProgram(unsigned program);
    bool BuildSceneProgram(unsigned program);
    void Prune();

    // Without and with a texture.
    std::array<GlShader, 2> m_ScenePrograms;
    GlShader* m_Scene = nullptr; // in use
    std::array<bool, 2> m_ProgramFailed{};
    std::array<int, 2> m_ProgramPass{}; // the scene pass each program last had its pass-wide uniforms for
    struct PassUniforms;
    std::unique_ptr<PassUniforms> m_Pass;
    int m_PassCounter = 0;
    // Bit program * 3 + blend: the program and blend state pairs drawn so far; bit 6 + program: the
    // program drawn through a re-pointed vertex array.
    uint32_t m_Built = 0;
    int m_WarmedFrame = 0;
    GlShader m_UiShader;
    std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> m_Meshes, m_UntexturedMeshes, m_FarForms;
    std::unordered_map<const Texture*, std::unique_ptr<GpuTexture>> m_Textures;
    std::unique_ptr<FrameScratch> m_Scratch;
    // The welded indices of the large mesh filled last, which its far form (uploaded next) filters.
    struct LastWeld
    {
        std::weak_ptr<const Mesh> mesh;
        uint32_t revision = 0;
        bool textured = false;
        std::vector<uint32_t> indices;
    };
    LastWeld m_LastWeld;
    unsigned m_InstanceBuffer = 0;
    unsigned m_MergedVao = 0, m_MergedVbo = 0, m_MergedIbo = 0;
    unsigned m_WarmVao = 0; // the merged buffers again, for the re-pointed warm-up
    unsigned m_UiVao = 0, m_UiVbo = 0, m_UiIbo = 0;
    // The bytes each of the buffers refilled every frame holds room for.
    size_t m_InstanceBytes = 0, m_MergedBytes = 0, m_MergedIndexBytes = 0, m_UiBytes = 0, m_UiIndexBytes = 0;
    unsigned m_WhiteTexture = 0, m_DotTexture = 0;
    unsigned m_FontTexture = 0, m_IconTexture = 0;
    const FontAtlas* m_Fonts = nullptr;
    const IconAtlas* m_Icons = nullptr;
    std::shared_ptr<Material> m_DefaultSky;
    int m_Width = 0, m_Height = 0;
    int m_FrameCounter = 0;
    int m_FlushTriangles = 0; // the scene is flushed after each this many, if not 0
    RenderStats m_Stats;
    bool m_Ready = false;
};

} // namespace platform
