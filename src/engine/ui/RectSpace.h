#pragma once
// How UI units map to screen pixels at one object, shared by RectTransform (which works it out
// from the root down for one object) and UiDrawList (which carries it down the tree once for all).
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Canvas;
class GameObject;
class RectTransform;

// screen = origin + scale * local, with local relative to the object's pivot (for a root canvas
// or the screen: to its lower-left corner).
struct RectSpace {
    Rect local;                // the object's own rectangle in its own units
    Vec2 origin{0.0f};         // screen position of the local origin
    Vec2 scale{1.0f};          // pixels per own unit
    float canvasScale = 1.0f;  // pixels per root-canvas unit
};

// The whole screen, for UI objects under no canvas.
RectSpace ScreenSpace();
RectSpace RootCanvasSpace(const Canvas& canvas);
// The space of a RectTransform sitting in `parent`.
RectSpace ChildSpace(const RectTransform& rt, const RectSpace& parent);
// The space of any object, worked out from the top of its hierarchy.
RectSpace SpaceOf(const GameObject& object);
// The space its parent gives the object.
RectSpace SpaceAbove(const GameObject& object);
Rect ScreenRectOf(const RectSpace& space);

// Counts the changes anywhere that can resize a rectangle (apart from a new parent or a destroyed
// component): a RectTransform or Canvas made, anchors or a size delta set to new values, a canvas's
// scaling changed, a new screen size. It only ever goes up. See RectSizeWatch.
uint64_t UiSizeStamp();
void BumpUiSizeStamp();

}  // namespace engine
