/*
 * Opens an SDL window with its GL context step by step, and undoes the steps when one fails. A
 * count of open windows decides when SDL's video part starts and stops. Once the window object
 * exists, an early return destroys it, and the destructor releases whatever was reached. A
 * successful opening ends like a resize, by passing the drawable size in pixels to the cameras and
 * canvases.
 */
#include "engine/platform/Window.h"

#include <cstdlib>
#include <cstring>

#include <fmt/format.h>

#include "engine/camera/Camera.h"
#include "engine/platform/GlApi.h"
#include "engine/platform/PlatformLibraries.h"
#include "engine/platform/SystemLibraries.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
// SDL's video subsystem is started by the first window and stopped with the last.
int g_openWindows = 0;

void ShareScreenSize(Int2 pixels) {
    Camera::SetScreenSize(pixels.x, pixels.y);
    Canvas::SetScreenSize(Vec2(pixels));
}

// On a Linux desktop a display is named by DISPLAY (X11) or WAYLAND_DISPLAY. With neither, SDL
// would probe every driver (and the Wayland library prints errors of its own) before falling back
// to drawing off screen.
bool NoDisplayNamed() {
#if defined(__linux__) && !defined(__ANDROID__)
    auto unset = [](const char* name) {
        const char* value = std::getenv(name);
        return value == nullptr || *value == '\0';
    };
    // An empty variable counts as unset. A driver named in SDL_VIDEODRIVER is an explicit choice,
    // so SDL is left to try it even with no display.
    return unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("SDL_VIDEODRIVER");
#else
    return false;
#endif
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    std::string why;
    const SdlLibrary* loaded = LoadSdl(why);
    if (loaded == nullptr) {
        error = "Cannot open a window: " + why;
        return nullptr;
    }
    const SdlLibrary& sdl = *loaded;
    if (g_openWindows == 0 && NoDisplayNamed()) {
        if (!options.allowOffscreen) {
            error = "Cannot open a window: no display found (DISPLAY and WAYLAND_DISPLAY are not set)";
            return nullptr;
        }
        // SDL picks its driver while the video part starts, so the hint has to be set before
        // InitSubSystem.
        sdl.SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (g_openWindows == 0 && sdl.InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = fmt::format("Cannot open a window: no display available ({})", sdl.GetError());
        return nullptr;
    }
    // Counted only after a successful start, right before the object whose destructor takes it off
    // again: the failures above leave the count alone, those below are balanced by the destructor.
    ++g_openWindows;
    std::unique_ptr<Window> window(new Window());
    const char* driver = sdl.GetCurrentVideoDriver();
    const bool offscreen = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    const bool askedFor = std::getenv("SDL_VIDEODRIVER") != nullptr;
    // SDL may fall back to drawing off screen even when a display is named but cannot be reached,
    // so the driver it really chose is checked too.
    if (offscreen && !options.allowOffscreen && !askedFor) {
        error = "Cannot open a window: no display found";
        return nullptr;
    }

#ifdef __EMSCRIPTEN__
    // A browser offers OpenGL ES 3.0 as WebGL2.
    sdl.GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    sdl.GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    sdl.GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    const char* wanted = "OpenGL ES 3.0 (WebGL2)";
#else
    sdl.GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    sdl.GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    sdl.GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    const char* wanted = "OpenGL 3.3 core";
#endif
    // These attributes shape the next window and context made, so they all come before
    // CreateWindow.
    sdl.GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    sdl.GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window->_window = sdl.CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (!window->_window) {
        // The message is built before the return, since the destructor's SDL calls could replace
        // the text GetError gives.
        error = fmt::format("Cannot open a window: {}", sdl.GetError());
        return nullptr;
    }
    window->_context = sdl.GL_CreateContext(window->_window);
    if (!window->_context) {
        error = fmt::format("Cannot open a window: no {} context ({})", wanted, sdl.GetError());
        return nullptr;
    }
    sdl.GL_MakeCurrent(window->_window, window->_context);
#ifndef __EMSCRIPTEN__
    std::string missing;
    if (!LoadGlFunctions(sdl.GL_GetProcAddress, missing)) {
        error = fmt::format("Cannot open a window: the {} driver has no {}", wanted, missing);
        return nullptr;
    }
#endif
    // Desktop GL 3.3 core, or OpenGL ES 3.0: the shaders are written for both.
    const int version = GlVersion();
    // The version is major times ten plus minor: a desktop 3.1 driver gives 31, fails against 33
    // and is reported as 3.1; ES 3.0 gives 30 and passes.
    if (version < (GlIsDesktop() ? 33 : 30)) {
        error = fmt::format("Cannot open a window: {} needed, the driver offers {}{}.{}", wanted,
                            GlIsDesktop() ? "" : "ES ", version / 10, version % 10);
        return nullptr;
    }
    KeepSystemLibrariesLoaded();  // the display's and the GL driver's, now that they are loaded
#ifdef __EMSCRIPTEN__
    // The browser shows each frame at the screen's pace: there is no swap interval to set.
    window->_vsync = true;
#else
    // True only when the driver accepted the interval (SDL returns 0 on success), so VsyncEnabled
    // tells what was granted, not what was asked for.
    window->_vsync = options.vsync && sdl.GL_SetSwapInterval(1) == 0;
    if (!options.vsync) sdl.GL_SetSwapInterval(0);
#endif
    window->OnResized();
    return window;
}

Window::~Window() {
    const SdlLibrary& sdl = Sdl();
    // Reverse order of creation: the context goes before its window, and the video part stops
    // last, after the final window.
    if (_context) sdl.GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) sdl.DestroyWindow(_window);
    if (--g_openWindows == 0) sdl.QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Int2 Window::PixelSize() const {
    const SdlLibrary& sdl = Sdl();
    int w = 0, h = 0;
    sdl.GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

Int2 Window::PointSize() const {
    const SdlLibrary& sdl = Sdl();
    int w = 0, h = 0;
    sdl.GetWindowSize(_window, &w, &h);
    return {w, h};
}

Vec2 Window::PixelsPerPoint() const {
    Int2 pixels = PixelSize();
    Int2 points = PointSize();
    // A window without area would divide by zero, so the scale falls back to 1. Otherwise 1080 x
    // 1920 pixels over 540 x 960 points gives 2 each way.
    if (points.x <= 0 || points.y <= 0) return Vec2(1.0f);
    return Vec2(pixels) / Vec2(points);
}

void Window::SwapBuffers() { Sdl().GL_SwapWindow(_window); }

void Window::SetTitle(const std::string& title) { Sdl().SetWindowTitle(_window, title.c_str()); }

void Window::OnResized() { ShareScreenSize(PixelSize()); }

}  // namespace engine
