#pragma once
#include <glm/mat4x4.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform
{

// One GLSL program. Sources are written once in the subset desktop GL 3.3 and GL ES 3.0 share;
// the version line and the precision macros are put in front here.
class GlShader
{
public:
    GlShader() = default;
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;
    ~GlShader();
    // Deletes the program while the context is still current; the destructor then has nothing to do.
    void Release();

    // Logs the compiler's message and returns false on failure. defines go after the prologue.
    bool Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
               std::string_view defines = {});
    bool built() const { return m_Program != 0; }
    void Use() const;
    unsigned id() const { return m_Program; }

    void Set(const char* name, float v);
    void Set(const char* name, int v);
    void Set(const char* name, const glm::vec2& v);
    void Set(const char* name, const glm::vec3& v);
    void Set(const char* name, const glm::vec4& v);
    void Set(const char* name, const glm::mat4& v);

    static std::string Prologue();
    // Lets the GL free what its compiler keeps between builds (several MB under a software GL, most of
    // it the built-in functions), once the programs in use are built; a later build makes it again.
    static void ReleaseCompiler();

private:
    int Location(const char* name);

    unsigned m_Program = 0;
    std::unordered_map<std::string, int> m_Locations;
};

} // namespace platform
