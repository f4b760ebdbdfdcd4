#pragma once
// The OpenGL functions the renderer calls: desktop GL 3.3 core through libepoxy, or OpenGL ES 3.0
// in the web build (WebGL2, declared by emscripten's headers).
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

// True for a desktop GL context, false for OpenGL ES (phones, WebGL2).
inline bool GlIsDesktop() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

// The context's version as major * 10 + minor (33 for 3.3).
inline int GlVersion() {
#ifdef __EMSCRIPTEN__
    return 30;
#else
    return epoxy_gl_version();
#endif
}

}  // namespace engine
