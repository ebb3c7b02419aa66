/*
 * Compiles a vertex and a fragment source into one linked GL program and sets its uniforms by
 * name. Build puts the prologue and the caller's defines before both bodies, and swaps the new
 * program in only once it has linked, so a failed build leaves the former one usable. The Set
 * overloads go through Location, which remembers what it looked up until the next successful
 * build. They write to whichever program is current, so Use has to come before Set.
 */
#include "platform/render/gl/GlShader.h"

#include "platform/core/Log.h"

#include "platform/render/gl/GlApi.h"
#include <glm/gtc/type_ptr.hpp>

namespace platform
{

namespace
{
// Returns 0 on failure, a name GL never gives a real shader, so the caller can test it directly. A
// shader that is returned belongs to the caller.
GLuint Compile(GLenum stage, const std::string& source, std::string_view name)
{
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char message[2048] = {};
        glGetShaderInfoLog(shader, sizeof(message), nullptr, message);
        Log::Error(std::string("GlShader: ") + std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex: " : " fragment: ") +
                   message);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

// GLSL wants the version directive ahead of all other code, so nothing may be put in front of this
// text.
std::string GlShader::Prologue()
{
#ifdef FISHBONE_GLES
    // Samplers at full precision: the text's edges come from a distance field and its derivatives,
    // which a half-float result would band.
    return "#version 300 es\nprecision highp float;\nprecision highp sampler2D;\n#define HIGHP highp\n#define MEDIUMP mediump\n";
#else
    return "#version 330 core\n#define HIGHP\n#define MEDIUMP\n";
#endif
}

// epoxy_gl_version gives ten times the major version plus the minor, so 4.1 reads as 41. GL ES has
// the call in core and needs no check.
void GlShader::ReleaseCompiler()
{
#ifndef FISHBONE_GLES
    // Core from 4.1; a 3.3 context may lack it.
    if (epoxy_gl_version() < 41 && !epoxy_has_gl_extension("GL_ARB_ES2_compatibility"))
        return;
#endif
    glReleaseShaderCompiler();
}

GlShader::~GlShader() { Release(); }

void GlShader::Release()
{
    if (m_Program)
        glDeleteProgram(m_Program);
    m_Program = 0;
}

bool GlShader::Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
                     std::string_view defines)
{
    std::string head = Prologue() + std::string(defines);
    GLuint vs = Compile(GL_VERTEX_SHADER, head + std::string(vertexBody), name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, head + std::string(fragmentBody), name);
    // Both stages are compiled before either is tested, so one failed build logs the errors of
    // both.
    if (!vs || !fs)
    {
        if (vs)
            glDeleteShader(vs);
        if (fs)
            glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        char message[2048] = {};
        glGetProgramInfoLog(program, sizeof(message), nullptr, message);
        Log::Error(std::string("GlShader: ") + std::string(name) + " link: " + message);
        glDeleteProgram(program);
        return false;
    }
    if (m_Program)
        glDeleteProgram(m_Program);
    m_Program = program;
    // Locations hold for one linked program only, so those of the replaced program must go.
    m_Locations.clear();
    return true;
}

void GlShader::Use() const { glUseProgram(m_Program); }

// A name the program lacks is remembered as -1, which the glUniform calls silently ignore.
int GlShader::Location(const char* name)
{
    auto it = m_Locations.find(name);
    if (it != m_Locations.end())
        return it->second;
    int loc = glGetUniformLocation(m_Program, name);
    m_Locations.emplace(name, loc);
    return loc;
}

void GlShader::Set(const char* name, float v) { glUniform1f(Location(name), v); }
void GlShader::Set(const char* name, int v) { glUniform1i(Location(name), v); }
void GlShader::Set(const char* name, const glm::vec2& v) { glUniform2fv(Location(name), 1, glm::value_ptr(v)); }
void GlShader::Set(const char* name, const glm::vec3& v) { glUniform3fv(Location(name), 1, glm::value_ptr(v)); }
void GlShader::Set(const char* name, const glm::vec4& v) { glUniform4fv(Location(name), 1, glm::value_ptr(v)); }
void GlShader::Set(const char* name, const glm::mat4& v)
{
    // glm stores matrices by column, as GL expects, so no transpose is asked for.
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(v));
}

} // namespace platform
