#pragma once
// One finger on the screen, from the moment it goes down until the frame after it goes up.
// The mouse's primary button is a finger too (index kMouseFingerIndex) while it is held.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Camera;

inline constexpr int kMouseFingerIndex = -1;

struct TouchFinger {
    // kMouseFingerIndex for the mouse, otherwise the touch id the platform gave (0 or more).
    int index = 0;
    Vec2 screenPosition{0.0f};       // pixels, origin bottom-left
    Vec2 startScreenPosition{0.0f};  // where it went down
    Vec2 lastScreenPosition{0.0f};   // where it was at the end of the previous frame
    float age = 0.0f;                // seconds since it went down
    bool isOverUi = false;           // over a UI element at its current position
    bool startedOverUi = false;      // went down over a UI element
    bool up = false;                 // released this frame; it is dropped at the start of the next one
    bool tap = false;                // released quickly without moving far (set when it goes up)

    bool IsMouse() const { return index == kMouseFingerIndex; }
    Vec2 ScreenDelta() const { return screenPosition - lastScreenPosition; }
    // The ray from the camera's near plane through the finger's screen position.
    Ray GetRay(const Camera& camera) const;
};

}  // namespace engine
