#pragma once
#include <string_view>

namespace platform
{

// A context's API and version, read from its GL_VERSION string.
struct GlVersion
{
    bool es = false;
    int major = 0;
    int minor = 0;

    // "4.5 (Core Profile) Mesa 22.3.6" is desktop 4.5; "OpenGL ES 3.0 Mesa 22.3.6" and
    // "OpenGL ES 3.0 (WebGL 2.0)" are ES 3.0. Anything unreadable gives 0.0.
    static GlVersion Parse(std::string_view text);

    bool AtLeast(int wantMajor, int wantMinor) const
    {
        return major > wantMajor || (major == wantMajor && minor >= wantMinor);
    }
    // What the renderer of this build can draw with: GL 3.3 or later, or ES 3.0 or later in the ES
    // flavour; never the other API, whose shading language the shaders are not written for.
    bool Suits(bool buildIsEs) const { return es == buildIsEs && (es ? AtLeast(3, 0) : AtLeast(3, 3)); }
};

} // namespace platform
