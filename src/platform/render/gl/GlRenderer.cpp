#include "platform/render/gl/GlRenderer.h"

#include "platform/render/FontAtlas.h"
#include "platform/render/IconAtlas.h"
#include "platform/render/ImageWriter.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlPrograms.h"
#include "platform/render/gl/GlScenePass.h"
#include "platform/render/gl/GlUploads.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace platform
{
using namespace gl;

namespace
{
// The software rasteriser bins every triangle on the calling thread before its own threads shade
// any: a flush after so many hands them the scene's first part while the calling thread bins the
// rest, about a fifth more frames. A tiled GPU would store and reload its tiles at every flush.
constexpr int k_SoftwareFlushTriangles = 2500;

bool BinsOnTheCallingThread(const char* renderer) { return renderer && std::strstr(renderer, "llvmpipe"); }
} // namespace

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
