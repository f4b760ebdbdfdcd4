#include "engine/platform/GlApi.h"

#include <cstdio>
#include <cstring>

namespace engine {

#ifdef __EMSCRIPTEN__
bool GlIsDesktop() { return false; }
int GlVersion() { return 30; }
#else
namespace gl {
// The macros of GlApi.h name these pointers; here they are defined under their own names.
#define SP_GL_DEFINE(name, type) type p_##name = nullptr;
SP_GL_FUNCTIONS(SP_GL_DEFINE)
#undef SP_GL_DEFINE
}  // namespace gl

bool LoadGlFunctions(void* (*lookup)(const char*), std::string& missing) {
    void* found = nullptr;
#define SP_GL_LOAD(name, type)                           \
    found = lookup(#name);                               \
    if (found == nullptr) {                              \
        missing = #name;                                 \
        return false;                                    \
    }                                                    \
    static_assert(sizeof(gl::p_##name) == sizeof found); \
    std::memcpy(&gl::p_##name, &found, sizeof found);
    SP_GL_FUNCTIONS(SP_GL_LOAD)
#undef SP_GL_LOAD
    return true;
}

namespace {
// "OpenGL ES 3.0 Mesa ..." on OpenGL ES, "3.3 (Core Profile) Mesa ..." on the desktop.
const char* VersionText() {
    const GLubyte* text = glGetString(GL_VERSION);
    return text ? reinterpret_cast<const char*>(text) : "";
}
}  // namespace

bool GlIsDesktop() { return std::strncmp(VersionText(), "OpenGL ES", 9) != 0; }

int GlVersion() {
    const char* text = VersionText();
    // OpenGL ES puts its name in front of the numbers.
    while (*text != '\0' && (*text < '0' || *text > '9')) ++text;
    int major = 0, minor = 0;
    if (std::sscanf(text, "%d.%d", &major, &minor) != 2) return 0;
    return major * 10 + minor;
}
#endif

}  // namespace engine
