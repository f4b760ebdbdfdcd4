/*
 * Drains SDL's event queue and translates each event into an Input::Queue call, a focus change or
 * the quit flag. Poll and WaitAndPoll both feed Handle, which drops duplicates and converts
 * positions before queuing them. The position helpers ask the window for its size at each event,
 * so a resize handled earlier in the same drain already counts for the events after it. Focus
 * changes from window events, app events and outside callers meet in SetFocus.
 */
#include "engine/platform/PlatformEvents.h"

#include "engine/input/Input.h"
#include "engine/platform/PlatformLibraries.h"
#include "engine/platform/Window.h"

namespace engine {

PlatformEvents::PlatformEvents(Window& window) : _window(window) {}

void PlatformEvents::Poll() {
    SDL_Event event;
    while (Sdl().PollEvent(&event)) Handle(event);
}

void PlatformEvents::WaitAndPoll(int maxMilliseconds) {
    SDL_Event event;
    // WaitEventTimeout takes the event off the queue, so it must be handled here or Poll would
    // never see it. With zero or less there is no wait at all.
    if (maxMilliseconds > 0 && Sdl().WaitEventTimeout(&event, maxMilliseconds)) Handle(event);
    Poll();
}

Vec2 PlatformEvents::MousePixels(int x, int y) const {
    // SDL gives window points from the top-left; the engine wants pixels from the bottom-left.
    const Vec2 scale = _window.PixelsPerPoint();
    const float height = static_cast<float>(_window.PixelSize().y);
    // With a scale of 2 and a drawable 1200 pixels high, the point (100, 50) becomes (200, 1100).
    return {static_cast<float>(x) * scale.x, height - static_cast<float>(y) * scale.y};
}

Vec2 PlatformEvents::TouchPixels(float x, float y) const {
    // Touches come as fractions of the window, from the top-left.
    const Vec2 size(_window.PixelSize());
    // In a window of 1000 by 800 pixels, a touch at (0.25, 0.25) lands on (250, 600).
    return {x * size.x, (1.0f - y) * size.y};
}

void PlatformEvents::SetFocus(bool focus) {
    // One switch away can arrive both as a window event and as an app event; the second is dropped
    // here, so the callback runs once per change. Focus is assumed at the start, so a first
    // "gained" event is silent too.
    if (focus == _hasFocus) return;
    // Stored before the callback runs, so a callback that asks HasFocus gets the new state.
    _hasFocus = focus;
    if (!focus) Input::QueueReleaseAll();  // keys and fingers held while away never come up
    if (_onFocus) _onFocus(focus);
}

void PlatformEvents::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            _quit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                // SDL sends this for resizes made by the program as well as by the user, unlike
                // SDL_WINDOWEVENT_RESIZED.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    _window.OnResized();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    SetFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    SetFocus(false);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    _quit = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetFocus(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetFocus(true);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat of a held key is skipped, so one press queues one key down.
            if (event.key.repeat) break;
            std::optional<Key> key = MapKey(event.key.keysym.sym);
            if (!key) break;
            if (event.type == SDL_KEYDOWN) Input::QueueKeyDown(*key);
            else Input::QueueKeyUp(*key);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Only the left button acts as the pointer. Events SDL made from a touch are skipped,
            // because the finger events below already carry that touch.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            if (event.type == SDL_MOUSEBUTTONDOWN) Input::QueuePointerDown(MousePixels(event.button.x, event.button.y));
            else Input::QueuePointerUp(MousePixels(event.button.x, event.button.y));
            break;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            // A flipped wheel reports its values with the opposite sign; multiplying by -1 undoes
            // that, so a y of 1 becomes -1.
            const int flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            int x = 0, y = 0;
            // The pointer's place is asked for separately, in window points like the button
            // events, so the same conversion applies.
            Sdl().GetMouseState(&x, &y);
            Input::QueueScroll(MousePixels(x, y), static_cast<float>(event.wheel.y * flip));
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::QueuePointerMove(MousePixels(event.motion.x, event.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            // SDL's finger ids are 64 bits wide. Keeping the low 31 bits gives a non-negative int,
            // and the same finger gets the same id for down, move and up.
            const int id = static_cast<int>(event.tfinger.fingerId & 0x7fffffff);
            const Vec2 position = TouchPixels(event.tfinger.x, event.tfinger.y);
            if (event.type == SDL_FINGERDOWN) Input::QueueTouchDown(id, position);
            else if (event.type == SDL_FINGERUP) Input::QueueTouchUp(id, position);
            else Input::QueueTouchMove(id, position);
            break;
        }
        default:
            break;
    }
}

std::optional<Key> PlatformEvents::MapKey(int code) {
    // These three ranges need the Key enumerators to run in the same unbroken order as SDL's
    // codes: SDLK_c is 2 past SDLK_a, so it gives Key::A + 2. Inserting a key inside a range would
    // shift the ones after it.
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;  // a phone's back button acts as Escape
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        default:
            return std::nullopt;
    }
}

}  // namespace engine
