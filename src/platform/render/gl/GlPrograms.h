#pragma once
#include "platform/render/Material.h"
#include "platform/render/gl/GlRenderer.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace platform
{
namespace gl
{
// The UI program's sources; the scene's are built only by GlRenderer::BuildSceneProgram.
extern const char* k_UiVertex;
extern const char* k_UiFragment;

constexpr unsigned k_Textured = 1; // the scene program with uvs and a texture's sample

enum Blend : unsigned
{
    k_Opaque,
    k_Alpha, // also drawn without depth writes, as is k_Add
    k_Add,
};

inline unsigned ProgramOf(const Material& m, bool billboard) { return (billboard || m.texture) ? k_Textured : 0u; }

inline Blend BlendOf(const Material& m, bool billboard)
{
    if (m.transparent)
        return m.additive ? k_Add : k_Alpha;
    return billboard ? k_Alpha : k_Opaque;
}

// A software GL lays out the attributes of a vertex array that has been re-pointed a few times
// (every draw moves the instance matrix) otherwise than those of a fresh one, and builds each
// program's vertex pipeline again for that: it happened 50-70 ms into a run's first second.
constexpr int k_Repoints = 6;

inline uint32_t BuiltBit(unsigned program, Blend blend, bool repointed = false)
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
} // namespace gl

// What every scene program is given once per pass.
struct GlRenderer::PassUniforms
{
    glm::mat4 viewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f}, cameraForward{0.0f, 0.0f, 1.0f};
    float bendSide = 0.0f;
    glm::vec3 lightDirection{0.0f}, lightColor{0.0f}, ambient{0.0f}, fogColor{0.0f};
    glm::vec2 fogRange{0.0f};
};

} // namespace platform
