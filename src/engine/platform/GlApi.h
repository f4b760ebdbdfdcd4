/*
 * A single macro list of function names and pointer types drives the desktop binding: here it
 * expands to extern declarations, and in GlApi.cpp once to null pointers and once to the lookups
 * of LoadGlFunctions. The #define block at the end redirects each plain gl name to its pointer, so
 * calling code is spelled alike on the desktop and the web. On the desktop LoadGlFunctions has to
 * succeed before the first gl call, and GlIsDesktop and GlVersion count as such, since both read
 * glGetString. The pointers are globals, so the program holds one set of addresses at a time.
 */
#pragma once
// The OpenGL functions the renderer calls. On the desktop they are looked up in the driver once the
// window's context exists (through SDL, which opened the driver), so nothing GL is loaded before a
// window is; the names below stand for those pointers. The web build calls WebGL2 through
// emscripten's OpenGL ES 3.0 declarations.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <GL/glcorearb.h>  // the types and constants only: no function is declared
#endif

#include <string>

namespace engine {

#ifndef __EMSCRIPTEN__
// Every function the renderer calls, with its pointer type.
#define SP_GL_FUNCTIONS(X)                                         \
    X(glActiveTexture, PFNGLACTIVETEXTUREPROC)                     \
    X(glAttachShader, PFNGLATTACHSHADERPROC)                       \
    X(glBindBuffer, PFNGLBINDBUFFERPROC)                           \
    X(glBindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)                 \
    X(glBindRenderbuffer, PFNGLBINDRENDERBUFFERPROC)               \
    X(glBindTexture, PFNGLBINDTEXTUREPROC)                         \
    X(glBindVertexArray, PFNGLBINDVERTEXARRAYPROC)                 \
    X(glBlendFuncSeparate, PFNGLBLENDFUNCSEPARATEPROC)             \
    X(glBlitFramebuffer, PFNGLBLITFRAMEBUFFERPROC)                 \
    X(glBufferData, PFNGLBUFFERDATAPROC)                           \
    X(glClear, PFNGLCLEARPROC)                                     \
    X(glClearColor, PFNGLCLEARCOLORPROC)                           \
    X(glCompileShader, PFNGLCOMPILESHADERPROC)                     \
    X(glCreateProgram, PFNGLCREATEPROGRAMPROC)                     \
    X(glCreateShader, PFNGLCREATESHADERPROC)                       \
    X(glCullFace, PFNGLCULLFACEPROC)                               \
    X(glDeleteBuffers, PFNGLDELETEBUFFERSPROC)                     \
    X(glDeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC)           \
    X(glDeleteProgram, PFNGLDELETEPROGRAMPROC)                     \
    X(glDeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC)         \
    X(glDeleteShader, PFNGLDELETESHADERPROC)                       \
    X(glDeleteTextures, PFNGLDELETETEXTURESPROC)                   \
    X(glDeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC)           \
    X(glDepthFunc, PFNGLDEPTHFUNCPROC)                             \
    X(glDepthMask, PFNGLDEPTHMASKPROC)                             \
    X(glDisable, PFNGLDISABLEPROC)                                 \
    X(glDrawArrays, PFNGLDRAWARRAYSPROC)                           \
    X(glDrawArraysInstanced, PFNGLDRAWARRAYSINSTANCEDPROC)         \
    X(glDrawElementsInstanced, PFNGLDRAWELEMENTSINSTANCEDPROC)     \
    X(glEnable, PFNGLENABLEPROC)                                   \
    X(glEnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC) \
    X(glFramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC) \
    X(glFramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC)       \
    X(glFrontFace, PFNGLFRONTFACEPROC)                             \
    X(glGenBuffers, PFNGLGENBUFFERSPROC)                           \
    X(glGenFramebuffers, PFNGLGENFRAMEBUFFERSPROC)                 \
    X(glGenRenderbuffers, PFNGLGENRENDERBUFFERSPROC)               \
    X(glGenTextures, PFNGLGENTEXTURESPROC)                         \
    X(glGenVertexArrays, PFNGLGENVERTEXARRAYSPROC)                 \
    X(glGenerateMipmap, PFNGLGENERATEMIPMAPPROC)                   \
    X(glGetError, PFNGLGETERRORPROC)                               \
    X(glGetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC)             \
    X(glGetProgramiv, PFNGLGETPROGRAMIVPROC)                       \
    X(glGetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)               \
    X(glGetShaderiv, PFNGLGETSHADERIVPROC)                         \
    X(glGetString, PFNGLGETSTRINGPROC)                             \
    X(glGetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)           \
    X(glLinkProgram, PFNGLLINKPROGRAMPROC)                         \
    X(glPixelStorei, PFNGLPIXELSTOREIPROC)                         \
    X(glPolygonOffset, PFNGLPOLYGONOFFSETPROC)                     \
    X(glReadPixels, PFNGLREADPIXELSPROC)                           \
    X(glRenderbufferStorage, PFNGLRENDERBUFFERSTORAGEPROC)         \
    X(glScissor, PFNGLSCISSORPROC)                                 \
    X(glShaderSource, PFNGLSHADERSOURCEPROC)                       \
    X(glTexImage2D, PFNGLTEXIMAGE2DPROC)                           \
    X(glTexParameteri, PFNGLTEXPARAMETERIPROC)                     \
    X(glUniform1f, PFNGLUNIFORM1FPROC)                             \
    X(glUniform1i, PFNGLUNIFORM1IPROC)                             \
    X(glUniform2f, PFNGLUNIFORM2FPROC)                             \
    X(glUniform3f, PFNGLUNIFORM3FPROC)                             \
    X(glUniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC)               \
    X(glUseProgram, PFNGLUSEPROGRAMPROC)                           \
    X(glVertexAttribDivisor, PFNGLVERTEXATTRIBDIVISORPROC)         \
    X(glVertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)         \
    X(glViewport, PFNGLVIEWPORTPROC)

namespace gl {
// A pair such as (glClear, PFNGLCLEARPROC) becomes extern PFNGLCLEARPROC p_glClear. An expansion
// of the list may use name only next to # or ##, where the preprocessor leaves it unexpanded:
// GlApi.cpp expands the list after the redirects below are defined, and a bare name there would
// turn into ::engine::gl::p_glClear.
#define SP_GL_POINTER(name, type) extern type p_##name;
// Being extern, these are declarations that any number of including files can repeat; the one
// definition of each pointer is in GlApi.cpp, which takes it from the same list, so the two cannot
// drift apart.
SP_GL_FUNCTIONS(SP_GL_POINTER)
#undef SP_GL_POINTER
}  // namespace gl

// Looks every function up with `lookup` (the window library's GetProcAddress) for the current
// context. False, with the first name the driver lacks in `missing`, when one cannot be found.
bool LoadGlFunctions(void* (*lookup)(const char*), std::string& missing);
#endif

// True for a desktop GL context, false for OpenGL ES (phones, WebGL2). Needs a current context.
bool GlIsDesktop();

// The context's version as major * 10 + minor (33 for 3.3). Needs a current context.
int GlVersion();

}  // namespace engine

#ifndef __EMSCRIPTEN__
// A macro expansion cannot produce a #define, so these redirects are written out beside the list
// above. A new function needs both entries: with the redirect alone the name stands for a pointer
// that is not declared, and with the list entry alone the plain gl name is unknown to desktop
// callers. The macros take no parameters, so glActiveTexture(GL_TEXTURE0) is a call through the
// pointer, and the leading :: lets them work inside other namespaces. They replace the name
// wherever it appears after this header, also where it is meant as a variable or member.
#define glActiveTexture ::engine::gl::p_glActiveTexture
#define glAttachShader ::engine::gl::p_glAttachShader
#define glBindBuffer ::engine::gl::p_glBindBuffer
#define glBindFramebuffer ::engine::gl::p_glBindFramebuffer
#define glBindRenderbuffer ::engine::gl::p_glBindRenderbuffer
#define glBindTexture ::engine::gl::p_glBindTexture
#define glBindVertexArray ::engine::gl::p_glBindVertexArray
#define glBlendFuncSeparate ::engine::gl::p_glBlendFuncSeparate
// PresentToWindow copies the off-screen colour to the window through this call.
#define glBlitFramebuffer ::engine::gl::p_glBlitFramebuffer
#define glBufferData ::engine::gl::p_glBufferData
#define glClear ::engine::gl::p_glClear
#define glClearColor ::engine::gl::p_glClearColor
#define glCompileShader ::engine::gl::p_glCompileShader
#define glCreateProgram ::engine::gl::p_glCreateProgram
#define glCreateShader ::engine::gl::p_glCreateShader
#define glCullFace ::engine::gl::p_glCullFace
#define glDeleteBuffers ::engine::gl::p_glDeleteBuffers
#define glDeleteFramebuffers ::engine::gl::p_glDeleteFramebuffers
#define glDeleteProgram ::engine::gl::p_glDeleteProgram
#define glDeleteRenderbuffers ::engine::gl::p_glDeleteRenderbuffers
#define glDeleteShader ::engine::gl::p_glDeleteShader
#define glDeleteTextures ::engine::gl::p_glDeleteTextures
#define glDeleteVertexArrays ::engine::gl::p_glDeleteVertexArrays
#define glDepthFunc ::engine::gl::p_glDepthFunc
#define glDepthMask ::engine::gl::p_glDepthMask
#define glDisable ::engine::gl::p_glDisable
#define glDrawArrays ::engine::gl::p_glDrawArrays
// Shadow blobs and particles use this form: four strip corners for each instance.
#define glDrawArraysInstanced ::engine::gl::p_glDrawArraysInstanced
// Meshes use this indexed form. It has no first-instance argument, which is why DrawMeshes moves
// the attribute pointers instead.
#define glDrawElementsInstanced ::engine::gl::p_glDrawElementsInstanced
#define glEnable ::engine::gl::p_glEnable
#define glEnableVertexAttribArray ::engine::gl::p_glEnableVertexAttribArray
#define glFramebufferRenderbuffer ::engine::gl::p_glFramebufferRenderbuffer
#define glFramebufferTexture2D ::engine::gl::p_glFramebufferTexture2D
#define glFrontFace ::engine::gl::p_glFrontFace
#define glGenBuffers ::engine::gl::p_glGenBuffers
#define glGenFramebuffers ::engine::gl::p_glGenFramebuffers
#define glGenRenderbuffers ::engine::gl::p_glGenRenderbuffers
#define glGenTextures ::engine::gl::p_glGenTextures
#define glGenVertexArrays ::engine::gl::p_glGenVertexArrays
// Both lists run in ASCII order, capitals before small letters, so glGenVertexArrays comes before
// glGenerateMipmap. Keeping the order lets the two be compared entry by entry.
#define glGenerateMipmap ::engine::gl::p_glGenerateMipmap
// GL holds an error until it is read, so GlRenderer::Init can ask once after a long run of calls.
#define glGetError ::engine::gl::p_glGetError
#define glGetProgramInfoLog ::engine::gl::p_glGetProgramInfoLog
#define glGetProgramiv ::engine::gl::p_glGetProgramiv
#define glGetShaderInfoLog ::engine::gl::p_glGetShaderInfoLog
#define glGetShaderiv ::engine::gl::p_glGetShaderiv
// The redirect also applies to VersionText in GlApi.cpp, so the version queries would call through
// a null pointer until LoadGlFunctions has filled this one. Compiling a shader depends on it too,
// because Header in GlProgram.cpp asks GlIsDesktop which #version line to use.
#define glGetString ::engine::gl::p_glGetString
#define glGetUniformLocation ::engine::gl::p_glGetUniformLocation
#define glLinkProgram ::engine::gl::p_glLinkProgram
#define glPixelStorei ::engine::gl::p_glPixelStorei
#define glPolygonOffset ::engine::gl::p_glPolygonOffset
#define glReadPixels ::engine::gl::p_glReadPixels
#define glRenderbufferStorage ::engine::gl::p_glRenderbufferStorage
#define glScissor ::engine::gl::p_glScissor
#define glShaderSource ::engine::gl::p_glShaderSource
#define glTexImage2D ::engine::gl::p_glTexImage2D
#define glTexParameteri ::engine::gl::p_glTexParameteri
#define glUniform1f ::engine::gl::p_glUniform1f
#define glUniform1i ::engine::gl::p_glUniform1i
#define glUniform2f ::engine::gl::p_glUniform2f
#define glUniform3f ::engine::gl::p_glUniform3f
#define glUniformMatrix4fv ::engine::gl::p_glUniformMatrix4fv
#define glUseProgram ::engine::gl::p_glUseProgram
// Divisors became core in desktop GL with 3.3, the version Header in GlProgram.cpp names for the
// desktop shaders.
#define glVertexAttribDivisor ::engine::gl::p_glVertexAttribDivisor
#define glVertexAttribPointer ::engine::gl::p_glVertexAttribPointer
#define glViewport ::engine::gl::p_glViewport
#endif
