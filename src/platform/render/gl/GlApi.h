#pragma once
// The one place that picks the GL headers. The desktop loads its entry points through libepoxy, for
// either flavour; Android and the browser link the ES 3.0 library their system provides.
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
#ifndef FISHBONE_GLES
#error "Android and the browser have OpenGL ES only: build with FISHBONE_GLES"
#endif
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
