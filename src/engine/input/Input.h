#pragma once
// Keyboard, pointer and touch input, process-wide.
//
// The platform backend (and tests) queue what happened; the frame loop's Input phase (the hook that
// Install adds) takes the queue at the start of the next frame and applies it in order: keys pressed
// and released this frame, the pointer, and the fingers, raising OnFingerDown / OnFingerUp as each
// finger goes down or up. Anything queued while the queue is being applied waits for the next frame.
//
// Fingers: every touch and the held primary mouse button (index kMouseFingerIndex). A finger that went
// up stays listed, flagged `up`, until the start of the next frame. A backend whose platform turns
// touches into mouse events as well should drop those, or every touch would count twice.
#include <cstdint>
#include <functional>
#include <span>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/input/Key.h"
#include "engine/input/TouchFinger.h"

namespace engine {

class FrameLoop;

class Input {
public:
    static constexpr int kMaxFingers = 16;  // mouse included; more at once are ignored

    static inline Event<const TouchFinger&> OnFingerDown;
    static inline Event<const TouchFinger&> OnFingerUp;

    // Adds the Input-phase hook that applies the queue every frame.
    static void Install(FrameLoop& loop);
    // What the hook runs: ends the previous frame's presses, ages the fingers, applies the queue.
    static void BeginFrame();

    // Injection, for the platform backend and tests. Pixels, origin bottom-left.
    static void QueueKeyDown(Key key);
    static void QueueKeyUp(Key key);
    static void QueuePointerDown(Vec2 position);
    static void QueuePointerMove(Vec2 position);
    static void QueuePointerUp(Vec2 position);
    static void QueueTouchDown(int id, Vec2 position);
    static void QueueTouchMove(int id, Vec2 position);
    static void QueueTouchUp(int id, Vec2 position);
    // Lets go of every key, the pointer and every finger (the window lost focus).
    static void QueueReleaseAll();
    // A mouse wheel turned by `steps` notches over a screen point (positive: away from the user,
    // which scrolls a list back toward its start).
    static void QueueScroll(Vec2 position, float steps);

    // Keys. A key down while already held (key repeat) is not a new press.
    static bool GetKey(Key key);      // held
    static bool GetKeyDown(Key key);  // pressed this frame
    static bool GetKeyUp(Key key);    // released this frame
    static bool AnyKeyDown();

    // The mouse pointer and its primary button.
    static Vec2 PointerPosition();
    static bool PointerHeld();
    static bool PointerPressedThisFrame();
    static bool PointerReleasedThisFrame();
    // The wheel's notches this frame (0 when it did not turn) and where the pointer was.
    static float ScrollSteps();
    static Vec2 ScrollPosition();

    // Fingers in the order they went down.
    static std::span<const TouchFinger> Fingers();
    // The finger with this index that is still down, or null.
    static const TouchFinger* FindFinger(int index);

    // "Over UI" comes from the UI event system, which installs its query here; until then (and
    // after a process reset) nothing is over UI.
    static void SetOverUiQuery(std::function<bool(Vec2)> query);
    static bool IsOverUi(Vec2 screenPosition);

    // A finger is a tap when it goes up at most maxSeconds after going down, at most maxPixels
    // from where it started. Defaults: 0.25 s, 24 px.
    static void SetTapThresholds(float maxSeconds, float maxPixels);
};

}  // namespace engine
