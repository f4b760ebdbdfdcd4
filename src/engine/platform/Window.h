#pragma once
// The game's window with its OpenGL 3.3 core context (SDL2). Portrait 540 x 960 by default,
// resizable and high-DPI aware: sizes are asked in window points, the picture is drawn in pixels.
// Opening tells the cameras and the UI canvases the screen size in pixels, and so does every resize
// the event pump reports.
#include <memory>
#include <string>

#include "engine/core/Math.h"

struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "Stack Parade";
    int width = 540;  // window points
    int height = 960;
    bool resizable = true;
    bool highDpi = true;
    bool vsync = true;
    bool hidden = false;  // for off-screen renders (screenshots, tests)
    // Without a display SDL can still draw into an off-screen surface. Only screenshots and
    // benchmarks want that; a window meant for playing fails instead, saying there is no display.
    bool allowOffscreen = false;
};

class Window {
public:
    // The window, or null with a one-line reason in `error` (no display, no GL 3.3, ...).
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drawable size in pixels, and the window's size in points.
    Int2 PixelSize() const;
    Int2 PointSize() const;
    // Pixels per window point (2 on a typical high-DPI screen).
    Vec2 PixelsPerPoint() const;

    void SwapBuffers();
    void SetTitle(const std::string& title);
    bool VsyncEnabled() const { return _vsync; }

    // Re-reads the drawable size and passes it to the cameras and canvases. The event pump calls
    // it when the window changes size.
    void OnResized();

    SDL_Window* Handle() const { return _window; }

private:
    Window() = default;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;  // SDL_GLContext
    bool _vsync = false;
};

}  // namespace engine
