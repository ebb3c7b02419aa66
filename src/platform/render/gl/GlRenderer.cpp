#include "platform/render/gl/GlRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/Culling.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/IconAtlas.h"
#include "platform/render/ImageWriter.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MipChain.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/render/WorldBend.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <span>
#include "platform/render/gl/GlApi.h"
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace platform
{

namespace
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

// The scene has two programs, with and without a texture, and no branches: under a software GL both
// sides of a branch run for every pixel, and each program costs a pipeline build.
const char* k_SceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform float uCurve;     // _CurveStrength, 0 for unbent materials
uniform float uBendSide;
uniform float uFarDepth;  // 1 for the sky
uniform vec4 uColor;
uniform vec2 uFog;        // the depth fog starts at, and 1 / its depth; 0 where there is none
out vec3 vWorld;
out vec4 vColor;
// How far into the fog, before it is clamped: it is linear in depth, so the corners' values give
// every pixel's.
out float vFog;
#ifdef TEXTURED
layout(location = 3) in vec2 aUv;
out vec2 vUv;
#endif
void main()
{
    vec4 world = aModel * vec4(aPosition, 1.0);
    float d = dot(world.xyz - uCameraPosition, uCameraForward);
    float k = uCurve * d * d;
    world.y -= k;
    world.x += k * uBendSide;
    vWorld = world.xyz;
    vColor = aColor * uColor;
    vFog = (d - uFog.x) * uFog.y;
#ifdef TEXTURED
    vUv = aUv;
#endif
    gl_Position = uViewProjection * world;
    // The sky lies on the far plane, drawn after the opaque items: it shades only what they leave.
    gl_Position.z = uFarDepth > 0.5 ? gl_Position.w : gl_Position.z;
}
)";

const char* k_SceneFragment = R"(
in vec3 vWorld;
in vec4 vColor;
in float vFog;
uniform float uLit;
uniform vec3 uToLight;    // normalised
// Blinking moves the colour towards white: the light's terms and the unlit colour's factor are
// scaled by what it leaves, and uBlink added after.
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uUnlit;
uniform float uBlink;
uniform vec3 uFogColor;   // black for additive materials
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
layout(location = 0) out vec4 fragColor;
void main()
{
    vec4 c = vColor;
#ifdef TEXTURED
    c *= texture(uTexture, vUv);
#endif
    // The face normal from the bent surface itself. Only its angle to the light is needed, on the
    // side the face is seen from, so it is not normalised as a vector.
    vec3 n = cross(dFdx(vWorld), dFdy(vWorld));
    float facing = dot(n, uToLight) * inversesqrt(dot(n, n));
    facing = gl_FrontFacing ? -facing : facing;
    c.rgb = c.rgb * (uLit > 0.5 ? uAmbient + uLightColor * max(facing, 0.0) : vec3(uUnlit)) + uBlink;
    c.rgb = mix(c.rgb, uFogColor, clamp(vFog, 0.0, 1.0));
    fragColor = c;
}
)";

const char* k_UiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aShape;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aKind;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vShape;
out vec4 vColor;
out float vKind;
void main()
{
    vUv = aUv;
    vShape = aShape;
    vColor = aColor;
    vKind = aKind;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* k_UiFragment = R"(
in vec2 vUv;
in vec4 vShape;
in vec4 vColor;
in float vKind;
uniform sampler2D uFont;
uniform sampler2D uIcons;
layout(location = 0) out vec4 fragColor;
void main()
{
    vec4 premultiplied = vec4(vColor.rgb * vColor.a, vColor.a);
    if (vKind < 0.5)
    {
        vec2 q = abs(vUv) - vShape.xy + vec2(vShape.z);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
        fragColor = premultiplied * clamp(0.5 - d / vShape.w, 0.0, 1.0);
    }
    else if (vKind < 1.5)
    {
        float s = texture(uFont, vUv).r;
        float w = max(fwidth(s), 0.0001);
        fragColor = premultiplied * clamp((s - 0.5) / w + 0.5, 0.0, 1.0);
    }
    else
        fragColor = texture(uIcons, vUv) * premultiplied;
}
)";

void SceneAttributes(bool uvs = true)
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
    for (int i = 0; i < 4; ++i)
    {
        glEnableVertexAttribArray(4 + i);
        glVertexAttribDivisor(4 + i, 1);
    }
}

// Points the per-instance matrix at the given instance in the shared instance buffer.
void InstancePointer(unsigned buffer, size_t firstInstance)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (int i = 0; i < 4; ++i)
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              (void*)(firstInstance * sizeof(glm::mat4) + sizeof(glm::vec4) * i));
}

// With mips, the smaller levels are made here unless given already made.
unsigned MakeTexture(int w, int h, const uint8_t* data, GLenum format, bool linear, bool repeat, bool mips,
                     const std::vector<MipLevel>* made = nullptr)
{
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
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
        for (const MipLevel& mip : levels)
            glTexImage2D(GL_TEXTURE_2D, ++level, internal, mip.width, mip.height, 0, format, GL_UNSIGNED_BYTE, mip.pixels.data());
    }
    return tex;
}

// Refills a buffer drawn from each frame. Its storage is kept and only grows: a glBufferData would have
// a software GL free it and allocate it again every frame.
void Refill(GLenum target, size_t& capacity, const void* data, size_t bytes)
{
    if (bytes > capacity)
    {
        capacity = std::max(bytes, capacity + capacity / 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Fills the element buffer bound with indices, in 16 bits where the mesh's corners allow: under a
// software GL the buffer lives in the process's memory. True when they are 16 bits.
bool UploadIndices(const std::vector<uint32_t>& indices, size_t vertexCount)
{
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

glm::vec3 Rgb(Color c) { return glm::vec3(c.r, c.g, c.b); }

// How far ahead of the eye the farthest corner of the box lies once model places it.
float FarDepth(const Bounds& box, const glm::mat4& model, glm::vec3 eye, glm::vec3 forward)
{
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

// The software rasteriser bins every triangle on the calling thread before its own threads shade
// any: a flush after so many hands them the scene's first part while the calling thread bins the
// rest, about a fifth more frames. A tiled GPU would store and reload its tiles at every flush.
constexpr int k_SoftwareFlushTriangles = 2500;

bool BinsOnTheCallingThread(const char* renderer) { return renderer && std::strstr(renderer, "llvmpipe"); }

constexpr unsigned k_Textured = 1; // the scene program with uvs and a texture's sample

enum Blend : unsigned
{
    k_Opaque,
    k_Alpha, // also drawn without depth writes, as is k_Add
    k_Add,
};

unsigned ProgramOf(const Material& m, bool billboard) { return (billboard || m.texture) ? k_Textured : 0u; }

Blend BlendOf(const Material& m, bool billboard)
{
    if (m.transparent)
        return m.additive ? k_Add : k_Alpha;
    return billboard ? k_Alpha : k_Opaque;
}

// A software GL lays out the attributes of a vertex array that has been re-pointed a few times
// (every draw moves the instance matrix) otherwise than those of a fresh one, and builds each
// program's vertex pipeline again for that: it happened 50-70 ms into a run's first second.
constexpr int k_Repoints = 6;

uint32_t BuiltBit(unsigned program, Blend blend, bool repointed = false)
{
    return 1u << (repointed ? 6 + program : program * 3 + blend);
}

// The pairs play's materials make, most common first; textured ones stand for billboards, drawn
// with the soft dot. Then each program through a vertex array re-pointed k_Repoints times.
struct WarmUp
{
    unsigned program;
    Blend blend;
    bool repointed = false;
};
constexpr WarmUp k_WarmUps[] = {{0, k_Opaque},          {0, k_Alpha},          {0, k_Add},
                                {k_Textured, k_Alpha}, {k_Textured, k_Add},   {0, k_Opaque, true},
                                {k_Textured, k_Alpha, true}};
} // namespace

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
    std::vector<SceneVertex> vertices;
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

// What every scene program is given once per pass.
struct GlRenderer::PassUniforms
{
    glm::mat4 viewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f}, cameraForward{0.0f, 0.0f, 1.0f};
    float bendSide = 0.0f;
    glm::vec3 lightDirection{0.0f}, lightColor{0.0f}, ambient{0.0f}, fogColor{0.0f};
    glm::vec2 fogRange{0.0f};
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
    std::vector<SceneVertex> merged;
    std::vector<uint32_t> mergedIndices;
    std::vector<Batch> batches;
    std::vector<Visible> opaque, transparent;
    std::vector<const Visible*> singles;
    std::vector<const Billboard*> boards;
};

GlRenderer::GlRenderer() : m_Pass(std::make_unique<PassUniforms>()), m_Scratch(std::make_unique<FrameScratch>()) {}
GlRenderer::~GlRenderer() { Shutdown(); }

bool GlRenderer::Init(const FontAtlas* fonts, const IconAtlas* icons)
{
    m_Fonts = fonts;
    m_Icons = icons;
    // The textured program waits for its first use: the start screen draws nothing textured.
    m_ProgramFailed.fill(false);
    if (!m_UiShader.Build("ui", k_UiVertex, k_UiFragment) || !BuildSceneProgram(0))
        return false;
    m_Built = 0;
    m_ProgramPass.fill(0);
    m_FlushTriangles = BinsOnTheCallingThread(reinterpret_cast<const char*>(glGetString(GL_RENDERER)))
                           ? k_SoftwareFlushTriangles
                           : 0;

    glGenBuffers(1, &m_InstanceBuffer);
    glGenVertexArrays(1, &m_MergedVao);
    glGenVertexArrays(1, &m_WarmVao);
    glGenBuffers(1, &m_MergedVbo);
    glGenBuffers(1, &m_MergedIbo);
    for (unsigned vao : {m_MergedVao, m_WarmVao})
    {
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, m_MergedVbo);
        SceneAttributes();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_MergedIbo);
    }

    glGenVertexArrays(1, &m_UiVao);
    glGenBuffers(1, &m_UiVbo);
    glGenBuffers(1, &m_UiIbo);
    glBindVertexArray(m_UiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_UiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, shape));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), (void*)offsetof(UiVertex, color));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, kind));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_UiIbo);
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    m_WhiteTexture = MakeTexture(1, 1, white, GL_RGBA, false, true, false);
    // A soft round spot for billboards without a texture.
    const int dot = 32;
    std::vector<uint8_t> spot(dot * dot * 4);
    for (int y = 0; y < dot; ++y)
        for (int x = 0; x < dot; ++x)
        {
            float dx = (x + 0.5f) / dot * 2 - 1, dy = (y + 0.5f) / dot * 2 - 1;
            float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            a = a * a * (3 - 2 * a);
            uint8_t* p = &spot[(y * dot + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(a * 255);
        }
    m_DotTexture = MakeTexture(dot, dot, spot.data(), GL_RGBA, true, false, false);
    if (fonts && fonts->isLoaded())
        m_FontTexture = MakeTexture(fonts->width(), fonts->height(), fonts->pixels().data(), GL_RED, true, false, false);
    else
        m_FontTexture = MakeTexture(1, 1, white, GL_RGBA, false, false, false);
    if (icons && icons->isBuilt())
    {
        m_IconTexture = MakeTexture(icons->width(), icons->height(), icons->pixels().data(), GL_RGBA, true, false, true,
                                    &icons->mips());
        // The nearer level, not a blend of two: under a software GL the blend is a tenth of the UI
        // program's build at start, and at the sizes icons are drawn the eye cannot tell them apart.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    }
    else
        m_IconTexture = MakeTexture(1, 1, white, GL_RGBA, false, false, false);

    auto sky = std::make_shared<Material>();
    sky->lit = false;
    sky->fog = false;
    sky->bend = false;
    sky->doubleSided = true;
    m_DefaultSky = sky;
    m_Ready = true;
    return true;
}

void GlRenderer::Shutdown()
{
    if (!m_Ready)
        return;
    m_Meshes.clear();
    m_UntexturedMeshes.clear();
    m_FarForms.clear();
    m_Textures.clear();
    for (GlShader& program : m_ScenePrograms)
        program.Release();
    m_UiShader.Release();
    glDeleteBuffers(1, &m_InstanceBuffer);
    glDeleteVertexArrays(1, &m_MergedVao);
    glDeleteVertexArrays(1, &m_WarmVao);
    glDeleteBuffers(1, &m_MergedVbo);
    glDeleteBuffers(1, &m_MergedIbo);
    glDeleteVertexArrays(1, &m_UiVao);
    glDeleteBuffers(1, &m_UiVbo);
    glDeleteBuffers(1, &m_UiIbo);
    unsigned textures[4] = {m_WhiteTexture, m_DotTexture, m_FontTexture, m_IconTexture};
    glDeleteTextures(4, textures);
    m_InstanceBytes = m_MergedBytes = m_MergedIndexBytes = m_UiBytes = m_UiIndexBytes = 0;
    m_Ready = false;
}

void GlRenderer::BeginFrame(int width, int height)
{
    m_Width = width;
    m_Height = height;
    m_Stats = RenderStats();
    if (++m_FrameCounter % 120 == 0)
        Prune();
}

void GlRenderer::Prune()
{
    for (auto* meshes : {&m_Meshes, &m_UntexturedMeshes, &m_FarForms})
        std::erase_if(*meshes, [](const auto& e) { return e.second->source.expired(); });
    std::erase_if(m_Textures, [](const auto& e) { return e.second->source.expired(); });
}

GlRenderer::GpuMesh* GlRenderer::Upload(const std::shared_ptr<const Mesh>& mesh, bool textured)
{
    auto& slot = (textured ? m_Meshes : m_UntexturedMeshes)[mesh.get()];
    // A stale entry may belong to a freed mesh whose address was reused.
    if (slot && slot->source.lock() == mesh && slot->revision == mesh->revision)
        return slot.get();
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
    const bool ok = (far.mesh ? Upload(far.mesh, textured) != nullptr : !far.faces || UploadFarForm(mesh, far.faces, textured)) &&
                    (!far.distant || Upload(far.distant, textured));
    m_LastWeld = LastWeld();
    return ok;
}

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
    const GpuMesh* near = Upload(mesh, textured);
    if (near && near->vertices.empty())
        FillShared(slot, *near, mesh, faces, textured);
    else
        Fill(slot, mesh, MeshBuilder::KeepTriangles(*mesh, faces), textured);
    slot->faces = faces;
    return slot.get();
}

void GlRenderer::FillShared(std::unique_ptr<GpuMesh>& slot, const GpuMesh& near, const std::shared_ptr<const Mesh>& source,
                            FaceFilter faces, bool textured)
{
    const Mesh& mesh = *source;
    if (m_LastWeld.mesh.lock() != source || m_LastWeld.revision != mesh.revision || m_LastWeld.textured != textured)
        m_LastWeld = {source, mesh.revision, textured, MeshBuilder::Weld(mesh, textured).indices};
    const std::vector<uint32_t>& welded = m_LastWeld.indices;
    // The filter sees each face as KeepTriangles shows it; the welded indices list the faces in the same order.
    std::vector<uint32_t> indices, sectionEnds;
    std::vector<glm::vec3> positions(static_cast<size_t>(near.vertexCount));
    size_t section = 0;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
    {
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
    m_LastWeld = LastWeld();

    slot = std::make_unique<GpuMesh>();
    glGenVertexArrays(1, &slot->vao);
    glGenBuffers(1, &slot->ibo);
    glBindVertexArray(slot->vao);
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

void GlRenderer::Fill(std::unique_ptr<GpuMesh>& slot, const std::shared_ptr<const Mesh>& source, const Mesh& mesh,
                      bool textured)
{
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
    slot->vertexCount = static_cast<int>(welded.VertexCount());
    slot->bounds = welded.ComputeBounds();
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

void GlRenderer::Describe(GpuMesh& slot, const std::vector<uint32_t>& indices, const std::vector<uint32_t>& sectionEnds,
                          const std::vector<glm::vec3>& positions)
{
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
    slot->id = MakeTexture(texture->width, texture->height, texture->rgba.data(), GL_RGBA, texture->linearFilter,
                           texture->repeat, texture->linearFilter);
    slot->source = texture;
    slot->revision = texture->revision;
    return slot->id;
}

bool GlRenderer::BuildSceneProgram(unsigned program)
{
    GlShader& shader = m_ScenePrograms[program];
    if (!shader.Build("scene", k_SceneVertex, k_SceneFragment, program & k_Textured ? "#define TEXTURED\n" : ""))
    {
        m_ProgramFailed[program] = true;
        return false;
    }
    shader.Use();
    shader.Set("uTexture", 0);
    m_Scene = &shader;
    return true;
}

GlShader* GlRenderer::UseSceneProgram(unsigned program)
{
    GlShader& shader = m_ScenePrograms[program];
    if (!shader.built() && (m_ProgramFailed[program] || !BuildSceneProgram(program)))
        return nullptr;
    if (m_Scene != &shader)
        shader.Use();
    m_Scene = &shader;
    if (m_ProgramPass[program] != m_PassCounter)
    {
        m_ProgramPass[program] = m_PassCounter;
        const PassUniforms& p = *m_Pass;
        shader.Set("uViewProjection", p.viewProjection);
        shader.Set("uCameraPosition", p.cameraPosition);
        shader.Set("uCameraForward", p.cameraForward);
        shader.Set("uBendSide", p.bendSide);
        shader.Set("uToLight", -p.lightDirection);
    }
    return &shader;
}

bool GlRenderer::BindMaterial(const Material& m, const RenderSettings& settings, bool sky, bool billboard)
{
    unsigned program = ProgramOf(m, billboard);
    GlShader* used = UseSceneProgram(program);
    if (!used)
        return false;
    GlShader& shader = *used;
    bool additive = m.transparent && m.additive;
    shader.Set("uColor", glm::vec4(m.color.r, m.color.g, m.color.b, m.color.a));
    shader.Set("uLit", m.lit && !billboard ? 1.0f : 0.0f);
    shader.Set("uFogColor", additive ? glm::vec3(0.0f) : m_Pass->fogColor);
    float blink = m.blinks ? std::clamp(ShaderGlobals::GetGlobalFloat(ShaderGlobals::k_BlinkingValue), 0.0f, 1.0f) : 0.0f;
    shader.Set("uBlink", blink);
    shader.Set("uLightColor", m_Pass->lightColor * (1.0f - blink));
    shader.Set("uAmbient", m_Pass->ambient * (1.0f - blink));
    shader.Set("uUnlit", 1.0f - blink);
    // A division by the fog's depth for every pixel costs more than one here for every material.
    bool fog = m.fog && settings.fog && !sky;
    glm::vec2 range = m_Pass->fogRange;
    shader.Set("uFog", fog ? glm::vec2(range.x, 1.0f / std::max(range.y - range.x, 0.001f)) : glm::vec2(0.0f));
    shader.Set("uCurve", (m.bend && !sky) ? ShaderGlobals::GetGlobalFloat(ShaderGlobals::k_CurveStrength) : 0.0f);
    shader.Set("uFarDepth", sky ? 1.0f : 0.0f);
    if (m.doubleSided || sky || billboard)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    Blend blend = BlendOf(m, billboard);
    m_Built |= BuiltBit(program, blend);
    switch (blend)
    {
    case k_Opaque:
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        break;
    case k_Alpha:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        break;
    case k_Add:
        // Weighed by its alpha here rather than in every pixel's shader.
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
        glDepthMask(GL_FALSE);
        break;
    }
    return true;
}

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
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const Material* skyMaterial = nullptr;
    GpuMesh* sky = nullptr;
    if (camera.clearFlags == ClearFlags::SKYBOX && settings.skyMesh)
    {
        skyMaterial = settings.skyMaterial ? settings.skyMaterial.get() : m_DefaultSky.get();
        sky = Upload(settings.skyMesh, skyMaterial->texture != nullptr);
    }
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
        auto formMesh = [&](DrawForm f) -> GpuMesh* {
            if (f == DrawForm::DISTANT)
                return Upload(item.far.distant, textured);
            if (f == DrawForm::FAR)
                return item.far.mesh ? Upload(item.far.mesh, textured) : UploadFarForm(item.mesh, item.far.faces, textured);
            return mesh;
        };
        std::vector<Visible>& into = item.material->transparent ? transparent : opaque;
        float distance = glm::dot(glm::vec3(item.model[3]) - camera.position, forward);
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
            const GpuMesh::Section &a = source->sections[first], &b = source->sections[end - 1];
            int vertices = 0;
            for (size_t k = first; k < end; ++k)
                vertices += source->sections[k].vertexCount;
            if (int count = b.firstIndex + b.indexCount - a.firstIndex; count > 0)
            {
                Bounds box;
                for (size_t k = first; k < end; ++k)
                {
                    box.Encapsulate(mesh->sectionBounds[k].min);
                    box.Encapsulate(mesh->sectionBounds[k].max);
                }
                into.push_back(Visible{&item, source, distance, a.firstIndex, count, vertices, fade, mirrored});
                into.back().farDepth = FarDepth(box, item.model, camera.position, forward);
            }
        });
        ++(into.size() > before ? m_Stats.itemsDrawn : m_Stats.itemsCulled);
    }

    // Named captures: the web toolchain's compiler cannot capture structured bindings.
    auto appendMerged = [&merged = merged, &mergedIndices = mergedIndices](const Visible& visible) {
        const GpuMesh& m = *visible.mesh;
        uint32_t base = static_cast<uint32_t>(merged.size());
        glm::mat4 model = visible.Model();
        for (const SceneVertex& v : m.vertices)
            merged.push_back(SceneVertex{glm::vec3(model * glm::vec4(v.position, 1.0f)), v.color, v.uv});
        // In world space a mirrored triangle must wind the other way round to face out.
        const size_t second = visible.mirrored ? 2 : 1, third = 3 - second;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
            mergedIndices.insert(mergedIndices.end(),
                                 {base + m.indices[i], base + m.indices[i + second], base + m.indices[i + third]});
    };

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
        Batch mergedBatch{material, nullptr, 0, 1, mergedIndices.size(), 0, false, 0};
        size_t firstVertex = merged.size();
        singles.clear();
        while (i < opaque.size() && opaque[i].item->material.get() == material)
        {
            size_t run = i;
            while (run < opaque.size() && sameDraw(opaque[run], opaque[i]))
                ++run;
            if (run - i == 1 && !opaque[i].mesh->vertices.empty() && opaque[i].Whole())
                singles.push_back(&opaque[i]);
            else
            {
                Batch b{material, opaque[i].mesh, instances.size(), run - i, static_cast<size_t>(opaque[i].firstIndex),
                        static_cast<size_t>(opaque[i].indexCount), false, static_cast<size_t>(opaque[i].vertexCount),
                        opaque[i].mirrored};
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

    const size_t opaqueBatches = batches.size();

    // Transparent items back to front; neighbours with the same mesh and material share a call.
    std::sort(transparent.begin(), transparent.end(), [](const Visible& a, const Visible& b) { return a.distance > b.distance; });
    for (size_t i = 0; i < transparent.size();)
    {
        size_t run = i;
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
    glm::vec3 right = glm::vec3(view[0][0], view[1][0], view[2][0]);
    glm::vec3 up = glm::vec3(view[0][1], view[1][1], view[2][1]);
    for (size_t i = 0; i < boards.size();)
    {
        Batch b{boards[i]->material.get(), nullptr, 0, 1, mergedIndices.size(), 0, true};
        size_t firstVertex = merged.size();
        for (; i < boards.size() && boards[i]->material.get() == b.material; ++i)
        {
            const Billboard& bb = *boards[i];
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
        instances.push_back(glm::translate(glm::mat4(1.0f), camera.position));
    }

    // One pair not built yet, drawn as a point behind the camera that clipping throws away.
    const WarmUp* warm = nullptr;
    size_t warmIndex = 0, warmInstance = 0;
    if (m_FrameCounter > 1 && m_WarmedFrame != m_FrameCounter)
        for (const WarmUp& w : k_WarmUps)
            if (!(m_Built & BuiltBit(w.program, w.blend, w.repointed)))
            {
                warm = &w;
                m_WarmedFrame = m_FrameCounter;
                warmIndex = mergedIndices.size();
                warmInstance = instances.size();
                if (w.repointed)
                    instances.insert(instances.end(), k_Repoints, glm::mat4(1.0f));
                uint32_t base = static_cast<uint32_t>(merged.size());
                for (int k = 0; k < 3; ++k)
                    merged.push_back(SceneVertex{camera.position - forward, 0xFFFFFFFFu, glm::vec2(0.0f)});
                mergedIndices.insert(mergedIndices.end(), {base, base + 1, base + 2});
                break;
            }

    glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer);
    Refill(GL_ARRAY_BUFFER, m_InstanceBytes, instances.data(), instances.size() * sizeof(glm::mat4));
    glBindVertexArray(m_MergedVao);
    if (!merged.empty())
    {
        glBindBuffer(GL_ARRAY_BUFFER, m_MergedVbo);
        Refill(GL_ARRAY_BUFFER, m_MergedBytes, merged.data(), merged.size() * sizeof(SceneVertex));
        Refill(GL_ELEMENT_ARRAY_BUFFER, m_MergedIndexBytes, mergedIndices.data(), mergedIndices.size() * sizeof(uint32_t));
    }

    PassUniforms& pass = *m_Pass;
    ++m_PassCounter;
    m_Scene = nullptr;
    pass.viewProjection = viewProjection;
    pass.cameraPosition = camera.position;
    pass.cameraForward = forward;
    pass.bendSide = settings.bendSidewaysRatio;
    pass.lightDirection = glm::length(settings.lightDirection) > 0 ? glm::normalize(settings.lightDirection) : glm::vec3(0, -1, 0);
    pass.lightColor = Rgb(settings.lightColor) * settings.lightIntensity;
    pass.ambient = Rgb(settings.ambient);
    pass.fogColor = Rgb(settings.fogColor);
    pass.fogRange = glm::vec2(settings.fogStart, settings.fogEnd);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW); // left-handed world: outward faces wind clockwise on screen
    glCullFace(GL_BACK);

    auto draw = [&](const GpuMesh* mesh, size_t firstInstance, size_t instanceCount, size_t firstIndex, size_t indexCount,
                    size_t vertexCount) {
        glBindVertexArray(mesh ? mesh->vao : m_MergedVao);
        InstancePointer(m_InstanceBuffer, firstInstance);
        const bool shortIndices = mesh && mesh->shortIndices;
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

    int flushedAt = m_Stats.triangles;
    for (size_t i = 0; i < batches.size(); ++i)
    {
        if (m_FlushTriangles > 0 && m_Stats.triangles - flushedAt >= m_FlushTriangles)
        {
            glFlush();
            flushedAt = m_Stats.triangles;
        }
        if (i == opaqueBatches)
            drawSky();
        const Batch& b = batches[i];
        if (!BindMaterial(*b.material, settings, false, b.billboard))
            continue;
        if (b.billboard || b.material->texture)
            glBindTexture(GL_TEXTURE_2D, b.billboard && !b.material->texture ? m_DotTexture : TextureFor(b.material->texture));
        glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        if (b.mesh)
            draw(b.mesh, b.firstInstance, b.instanceCount, b.firstIndex, b.indexCount, b.vertexCount);
        else
            draw(nullptr, 0, 1, b.firstIndex, b.indexCount, b.vertexCount);
    }
    if (opaqueBatches == batches.size())
        drawSky();
    if (warm)
    {
        Material probe;
        probe.transparent = warm->blend != k_Opaque;
        probe.additive = warm->blend == k_Add;
        bool billboard = warm->program == k_Textured;
        if (BindMaterial(probe, settings, false, billboard))
        {
            if (billboard)
                glBindTexture(GL_TEXTURE_2D, m_DotTexture);
            if (!warm->repointed)
                draw(nullptr, 0, 1, warmIndex, 3, 3);
            else
            {
                glBindVertexArray(m_WarmVao);
                for (int k = 0; k < k_Repoints; ++k)
                {
                    InstancePointer(m_InstanceBuffer, warmInstance + static_cast<size_t>(k));
                    glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, (void*)(warmIndex * sizeof(uint32_t)), 1);
                }
                m_Built |= BuiltBit(warm->program, warm->blend, true);
            }
        }
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::DrawUi(const UiDrawList& list)
{
    if (!m_Ready || list.indices().empty())
        return;
    glViewport(0, 0, m_Width, m_Height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_UiShader.Use();
    m_UiShader.Set("uScreen", glm::vec2(float(m_Width), float(m_Height)));
    m_UiShader.Set("uFont", 0);
    m_UiShader.Set("uIcons", 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_FontTexture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_IconTexture);
    glBindVertexArray(m_UiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_UiVbo);
    Refill(GL_ARRAY_BUFFER, m_UiBytes, list.vertices().data(), list.vertices().size() * sizeof(UiVertex));
    Refill(GL_ELEMENT_ARRAY_BUFFER, m_UiIndexBytes, list.indices().data(), list.indices().size() * sizeof(uint32_t));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(list.indices().size()), GL_UNSIGNED_INT, nullptr);
    ++m_Stats.drawCalls;
    m_Stats.triangles += static_cast<int>(list.indices().size() / 3);
    m_Stats.vertices += static_cast<int>(list.vertices().size());
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
}

std::vector<uint8_t> GlRenderer::ReadPixels() const
{
    std::vector<uint8_t> pixels(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height) * 4);
    if (pixels.empty())
        return pixels;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_Width, m_Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads bottom row first; images want the top first. The frame is opaque.
    size_t row = static_cast<size_t>(m_Width) * 4;
    std::vector<uint8_t> flipped(pixels.size());
    for (int y = 0; y < m_Height; ++y)
        std::copy_n(pixels.begin() + static_cast<long>(row * static_cast<size_t>(m_Height - 1 - y)), row,
                    flipped.begin() + static_cast<long>(row * static_cast<size_t>(y)));
    for (size_t i = 3; i < flipped.size(); i += 4)
        flipped[i] = 255;
    return flipped;
}

bool GlRenderer::WriteScreenshot(const std::string& path) const
{
    return ImageWriter::WritePng(path, m_Width, m_Height, ReadPixels());
}

} // namespace platform
