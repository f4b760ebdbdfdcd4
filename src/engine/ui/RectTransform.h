#pragma once
// The rectangle of a UI object, laid out inside the rectangle of its parent:
//   - the anchors (anchorMin, anchorMax, fractions of the parent's rectangle) mark a region of the
//     parent; when they meet at a point the object keeps a fixed size, when they spread it stretches;
//   - sizeDelta is added to the anchor region's size;
//   - pivot (fractions of the object's own rectangle) is the point that anchoredPosition places,
//     measured from the point of the anchor region found by interpolating the anchors by the pivot.
// The parent is the nearest ancestor with a RectTransform or a Canvas; a root Canvas covers the
// whole screen in UI units. The Transform's local scale (x and y) scales the rectangle about its
// pivot, and its children with it; the Transform's position and rotation are not used for UI.
// Screen space is in pixels with the origin at the lower-left corner, y up.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectSpace.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
public:
    RectTransform() { BumpUiSizeStamp(); }

    // Anchors and size delta size the rectangle: a new value is counted by UiSizeStamp.
    Vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vec2 v) { SetSizing(_anchorMin, v); }
    Vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vec2 v) { SetSizing(_anchorMax, v); }
    void SetAnchors(Vec2 min, Vec2 max) {
        SetSizing(_anchorMin, min);
        SetSizing(_anchorMax, max);
    }
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 v) { _pivot = v; }
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vec2 v) { _anchoredPosition = v; }
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 v) { SetSizing(_sizeDelta, v); }

    // The object's own rectangle in its own UI units, relative to its pivot (so x = -pivot.x * width).
    Rect LocalRect() const;
    Vec2 Size() const;
    // Changes sizeDelta so that the rectangle gets this size under the current anchors.
    void SetSize(Vec2 size);

    // Where the pivot sits in the parent's units, from the parent's pivot (from the lower-left
    // corner when the parent is a root canvas); setting it moves anchoredPosition accordingly.
    // (0, 0) under a RectTransform parent puts this object's pivot on the parent's pivot.
    Vec2 LocalPosition() const;
    void SetLocalPosition(Vec2 position);

    // The rectangle in root-canvas units (origin at the canvas's lower-left corner), scales applied.
    Rect CanvasRect() const;
    // The rectangle on screen, in pixels.
    Rect ScreenRect() const;
    // The pivot on screen, in pixels.
    Vec2 ScreenPosition() const;
    // Pixels per own UI unit on each axis (the canvas scale times every Transform scale on the way).
    Vec2 PixelScale() const;
    // A screen point in own units relative to the pivot; false when a scale of 0 makes it undefined.
    bool ScreenPointToLocal(Vec2 screenPoint, Vec2& local) const;

    // The RectTransform this one is laid out in, or null (a root canvas or the screen).
    RectTransform* ParentRect() const;
    // The root canvas above (or on) this object, or null.
    Canvas* RootCanvas() const;

private:
    static void SetSizing(Vec2& field, Vec2 value) {
        const bool changed = field != value;
        field = value;  // even an equal value: 0 and -0 compare equal
        if (changed) BumpUiSizeStamp();
    }

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition{0.0f, 0.0f};
    Vec2 _sizeDelta{100.0f, 100.0f};
};

}  // namespace engine
