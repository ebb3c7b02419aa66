/*
 * Holds the GLSL for the scene and the UI, and picks, builds and feeds the scene programs.
 * BindMaterial is the way in: it derives a program from the material, has UseSceneProgram make it
 * current (compiled on first need by BuildSceneProgram), then sets the material's uniforms,
 * culling and blend state. Uniforms come at two rates: camera and light direction once per program
 * and pass, the rest at each bind. So m_Pass must be filled and m_PassCounter raised before a pass
 * binds its first material.
 */
#include "platform/render/gl/GlPrograms.h"

#include "platform/render/ShaderGlobals.h"
#include "platform/render/gl/GlApi.h"

#include <algorithm>

namespace platform
{
namespace
{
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

// Light and blink come first and fog last, so distance hides a blinking object too. None of the
// three touches alpha, which reaches the blend stage as vertex colour times uColor and texture.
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
} // namespace

namespace gl
{
// Maps 0..uScreen to clip space -1..1 with y pointing up: with a uScreen of 800 x 600, (400, 150)
// becomes (0, -0.5).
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

// A kind below 0.5 is a rounded box: vUv is the offset from its centre, vShape.xy the half size, z
// the corner radius and w the width of the soft edge, so coverage is 0.5 on the outline and 1 from
// half of w inside. Below 1.5 comes a glyph, whose outline lies where the font texture reads 0.5;
// fwidth keeps its edge about a pixel wide at any scale. The rest are icons. The colour is
// multiplied by alpha here, so the blend must not do it again.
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
} // namespace gl

using namespace gl;

bool GlRenderer::BuildSceneProgram(unsigned program)
{
    GlShader& shader = m_ScenePrograms[program];
    if (!shader.Build("scene", k_SceneVertex, k_SceneFragment, program & k_Textured ? "#define TEXTURED\n" : ""))
    {
        // Remembered so that UseSceneProgram does not compile a broken program again at every
        // draw; Init clears the flags.
        m_ProgramFailed[program] = true;
        return false;
    }
    shader.Use();
    // A sampler uniform stays with its program, so unit 0 is set once; DrawScene makes that unit
    // active before it binds textures.
    shader.Set("uTexture", 0);
    m_Scene = &shader;
    // Every program is built: what the compiler keeps goes back for the music and models to come.
    if (std::all_of(m_ScenePrograms.begin(), m_ScenePrograms.end(), [](const GlShader& built) { return built.built(); }))
        GlShader::ReleaseCompiler();
    return true;
}

GlShader* GlRenderer::UseSceneProgram(unsigned program)
{
    GlShader& shader = m_ScenePrograms[program];
    // The order of the tests matters: a built program skips both others, and a failed one is never
    // rebuilt.
    if (!shader.built() && (m_ProgramFailed[program] || !BuildSceneProgram(program)))
        return nullptr;
    if (m_Scene != &shader)
        shader.Use();
    m_Scene = &shader;
    // Uniform values live in the program, so each program needs the pass's values once, when first
    // used in it. The counter is raised before the first bind, so the initial 0 never passes for
    // up to date.
    if (m_ProgramPass[program] != m_PassCounter)
    {
        m_ProgramPass[program] = m_PassCounter;
        const PassUniforms& p = *m_Pass;
        shader.Set("uViewProjection", p.viewProjection);
        shader.Set("uCameraPosition", p.cameraPosition);
        shader.Set("uCameraForward", p.cameraForward);
        shader.Set("uBendSide", p.bendSide);
        // lightDirection is the way the light travels; the shader wants the way towards it.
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
    // An additive surface is added to what lies behind it, so fog has to fade it to black, which
    // adds nothing; the fog colour would brighten the picture instead.
    shader.Set("uFogColor", additive ? glm::vec3(0.0f) : m_Pass->fogColor);
    // Together with the factors below this gives c * (1 - blink) + blink: an unlit 0.4 at blink
    // 0.25 becomes 0.4 * 0.75 + 0.25 = 0.55.
    float blink = m.blinks ? std::clamp(ShaderGlobals::GetGlobalFloat(ShaderGlobals::k_BlinkingValue), 0.0f, 1.0f) : 0.0f;
    shader.Set("uBlink", blink);
    shader.Set("uLightColor", m_Pass->lightColor * (1.0f - blink));
    shader.Set("uAmbient", m_Pass->ambient * (1.0f - blink));
    shader.Set("uUnlit", 1.0f - blink);
    // A division by the fog's depth for every pixel costs more than one here for every material.
    bool fog = m.fog && settings.fog && !sky;
    glm::vec2 range = m_Pass->fogRange;
    // Fog from 20 to 70 is sent as (20, 0.02), so a point at depth 45 gets (45 - 20) * 0.02 = 0.5.
    // The lower limit keeps an empty or reversed range from dividing by zero or going negative,
    // and a zero vector makes vFog 0 everywhere.
    shader.Set("uFog", fog ? glm::vec2(range.x, 1.0f / std::max(range.y - range.x, 0.001f)) : glm::vec2(0.0f));
    shader.Set("uCurve", (m.bend && !sky) ? ShaderGlobals::GetGlobalFloat(ShaderGlobals::k_CurveStrength) : 0.0f);
    shader.Set("uFarDepth", sky ? 1.0f : 0.0f);
    if (m.doubleSided || sky || billboard)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    Blend blend = BlendOf(m, billboard);
    // Notes the pair as met, so that the warm-up in DrawScene passes over it.
    m_Built |= BuiltBit(program, blend);
    switch (blend)
    {
    case k_Opaque:
        glDisable(GL_BLEND);
        // GL state outlives the draw, so an opaque material has to undo what a blended one before
        // it left.
        glDepthMask(GL_TRUE);
        break;
    case k_Alpha:
        glEnable(GL_BLEND);
        // Alpha has factors of its own: with GL_ONE for the source, a target that is opaque stays
        // at 1, since a + 1 * (1 - a) = 1.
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

} // namespace platform
