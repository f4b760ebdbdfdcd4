#pragma once
// Turns the window's SDL events into the engine's input injection calls (Input::Queue...), so the
// next frame's Input phase sees them exactly as tests inject them. Mouse and touch both become
// fingers (SDL's mouse events made from touches, and touches made from the mouse, are dropped so
// nothing counts twice). Positions are pixels with the origin at the lower-left corner.
// Focus changes go to a callback (the app passes them to the scene's OnApplicationFocus);
// closing the window sets QuitRequested.
#include <functional>
#include <optional>

#include "engine/core/Math.h"
#include "engine/input/Key.h"

union SDL_Event;

namespace engine {

class Window;

class PlatformEvents {
public:
    explicit PlatformEvents(Window& window);

    // Takes every pending event.
    void Poll();
    // Waits up to maxMilliseconds for an event (frame pacing where there is no vsync), then takes
    // every pending one.
    void WaitAndPoll(int maxMilliseconds);
    // Handles one event (Poll's work, and tests' way in).
    void Handle(const SDL_Event& event);

    bool QuitRequested() const { return _quit; }
    bool HasFocus() const { return _hasFocus; }
    // Called with the new focus state every time it changes.
    void SetFocusCallback(std::function<void(bool)> callback) { _onFocus = std::move(callback); }
    // Focus lost or regained as the platform tells outside SDL's events (a web page hidden or shown):
    // held keys and fingers are let go on losing it, and the callback hears every change.
    void SetFocus(bool focus);

    // The engine key for an SDL key code, if the game knows that key.
    static std::optional<Key> MapKey(int sdlKeycode);

private:
    Vec2 MousePixels(int x, int y) const;
    Vec2 TouchPixels(float x, float y) const;

    Window& _window;
    bool _quit = false;
    bool _hasFocus = true;
    std::function<void(bool)> _onFocus;
};

}  // namespace engine
