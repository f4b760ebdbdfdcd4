#pragma once
// SDL (window, events, rumble) and OpenAL (sound) are opened when the first window, rumble device
// or sound device is, not when the program starts. A headless run then never maps them, nor the
// forty-odd display, sound-server and codec libraries they bring along: the program starts in a
// few milliseconds instead of twenty. The web build links both into the page; there the tables
// point at them directly.
#include <string>

#include <AL/al.h>
#include <AL/alc.h>
#include <SDL.h>

namespace engine {

// The functions opened by name, as lists for X-macros. The formatter lays such lists out differently
// on each run, so it leaves them alone.
// clang-format off
#define SP_SDL_FUNCTIONS(X)                                                                \
    X(InitSubSystem) X(QuitSubSystem) X(SetHint) X(GetError) X(GetCurrentVideoDriver)      \
    X(CreateWindow) X(DestroyWindow) X(GetWindowSize) X(SetWindowTitle) X(GL_SetAttribute) \
    X(GL_CreateContext) X(GL_GetProcAddress) X(GL_DeleteContext) X(GL_MakeCurrent)         \
    X(GL_GetDrawableSize) X(GL_SetSwapInterval) X(GL_SwapWindow) X(PollEvent)              \
    X(WaitEventTimeout) X(GetMouseState) X(NumHaptics) X(HapticOpen) X(HapticClose)        \
    X(HapticRumbleSupported) X(HapticRumbleInit) X(HapticRumblePlay)

#define SP_AL_FUNCTIONS(X)                                                                    \
    X(alGetError) X(alGenSources) X(alDeleteSources) X(alGenBuffers) X(alDeleteBuffers)       \
    X(alBufferData) X(alSourcei) X(alSourcef) X(alGetSourcei) X(alGetSourcef) X(alSourcePlay) \
    X(alSourceStop) X(alSourceRewind) X(alcOpenDevice) X(alcCloseDevice) X(alcCreateContext)  \
    X(alcDestroyContext) X(alcMakeContextCurrent)
// clang-format on

// SDL's functions, named without their SDL_ prefix: sdl.CreateWindow(...).
struct SdlLibrary {
#define SP_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
    SP_SDL_FUNCTIONS(SP_SDL_POINTER)
#undef SP_SDL_POINTER
};

// OpenAL's functions under their own names: al.alGenSources(...).
struct OpenAlLibrary {
#define SP_AL_POINTER(name) decltype(&::name) name = nullptr;
    SP_AL_FUNCTIONS(SP_AL_POINTER)
#undef SP_AL_POINTER
};

// The library, loaded by the first call; null with the reason in `error` when it cannot be
// loaded (not installed, or a function missing). Later calls give the same answer. The library
// stays loaded until the process ends.
const SdlLibrary* LoadSdl(std::string& error);
const OpenAlLibrary* LoadOpenAl(std::string& error);

// The library already loaded by LoadSdl / LoadOpenAl (for the objects they opened).
const SdlLibrary& Sdl();
const OpenAlLibrary& OpenAl();

}  // namespace engine
