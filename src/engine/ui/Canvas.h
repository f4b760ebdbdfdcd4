#pragma once
// The root of a UI tree. Its rectangle covers the whole screen; its children are laid out in UI
// units of the reference resolution and scaled to the real screen:
//   scale = 2^lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight)
// so with match 0 the width always spans the reference width, with 1 the height does, and in
// between both give a little. In Shrink mode the scale is the smaller of the two ratios, so the
// whole reference rectangle fits the screen in both directions and the canvas grows in the other:
// the layout of any shape from tall portrait to wide landscape. Canvases are drawn in ascending sort order (higher on
// top).
//
// A canvas nested under another (pages carry their own) does not change the layout; disabling it
// hides its subtree from drawing and from the pointer. It is sorted on its own only when it
// overrides sorting.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class ScreenMatchMode { MatchWidthOrHeight, Shrink };

class Canvas final : public Component {
public:
    Canvas();
    ~Canvas() override;

    // Every canvas in existence, in creation order (destroyed ones drop out when freed).
    static const std::vector<Canvas*>& All();

    // The real screen (or window) size in pixels, shared by every canvas. The window sets it on
    // start and on every resize; tests set it to try several aspect ratios.
    static void SetScreenSize(Vec2 pixels);
    static Vec2 ScreenSize();

    // The scaling settings size everything below a root canvas: a change is counted by UiSizeStamp.
    Vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vec2 resolution);
    // 0 matches the width, 1 the height.
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match);

    ScreenMatchMode MatchMode() const { return _matchMode; }
    void SetMatchMode(ScreenMatchMode mode);

    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value) { _overrideSorting = value; }

    // No Canvas on any ancestor.
    bool IsRootCanvas() const;
    // This canvas when it is a root, else the nearest root above it.
    Canvas* RootCanvas() const;
    // The canvas whose sort order places this canvas's content: itself when it is a root or
    // overrides sorting, else the nearest such canvas above.
    const Canvas* SortingCanvas() const;

    // Pixels per UI unit of a root canvas.
    float ScaleFactor() const;
    // The root canvas's size in UI units (the screen divided by the scale factor).
    Vec2 CanvasSize() const;

private:
    Vec2 _referenceResolution{1080.0f, 1920.0f};
    float _matchWidthOrHeight = 0.5f;
    ScreenMatchMode _matchMode = ScreenMatchMode::MatchWidthOrHeight;
    int _sortOrder = 0;
    bool _overrideSorting = false;
};

}  // namespace engine
