#pragma once
// Shader sources of the GL renderer. They are written in the common part of GLSL 3.30 core and
// GLSL ES 3.00 (explicit attribute locations, no uniform blocks, no double types); the version line
// and precision are put in front when the program is built.
namespace engine::glsl {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kWorldTextVertex;
extern const char* const kWorldTextFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::glsl
