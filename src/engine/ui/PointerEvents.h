#pragma once
// What the UI event system tells the components under a finger. A component takes part by
// deriving from one of these interfaces; the event system looks for the nearest enabled one on
// the hit graphic's object or its ancestors.
#include "engine/core/Math.h"

namespace engine {

struct PointerEvent {
    int pointerId = 0;
    Vec2 position{0.0f};       // screen pixels, origin lower-left
    Vec2 pressPosition{0.0f};  // where the finger went down
    Vec2 delta{0.0f};          // movement since the previous event of this finger
};

// Presses: down, up, and a click when the finger is lifted over the same handler it pressed.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
};

// Drags. A drag begins once the finger has moved past the event system's threshold (at once when
// DragsImmediately); when the drag handler is not the pressed handler, the press is cancelled and
// no click follows.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual bool DragsImmediately() const { return false; }
    // The finger went down over this handler; a drag may follow.
    virtual void OnInitializePotentialDrag(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
};

}  // namespace engine
