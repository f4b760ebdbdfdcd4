#pragma once
// Every visible UI graphic of a scene in draw order, first drawn first: canvases by ascending sort
// order (equal orders in creation order), and inside a canvas depth first, a parent before its
// children and earlier siblings before later ones. The renderer draws the list as it comes; the
// event system walks it backwards to find the topmost graphic under a finger.
// Left out: graphics that are disabled or inactive, have no RectTransform, or sit under a
// disabled Canvas component. Alpha 0 does not leave a graphic out.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectSpace.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class Scene;

struct UiDrawItem {
    Graphic* graphic = nullptr;
    Rect screenRect;             // pixels, origin lower-left
    Vec2 pixelScale{1.0f};       // pixels per UI unit of the graphic (for font sizes)
    float alpha = 1.0f;          // colour alpha times the canvas groups' alpha
    bool blocksRaycasts = true;  // every canvas group above lets the pointer stop here
    bool clipped = false;        // a RectMask above: only clipRect shows
    Rect clipRect;
    const Canvas* canvas = nullptr;  // the canvas that sorts it
};

class UiDrawList {
public:
    // Rebuilds the list; the storage is kept, so after the first frames nothing is allocated.
    void Build(const Scene& scene);
    // Rebuilds only what catches the pointer: the items of the full list that are raycast targets
    // and block raycasts, in the same order. Subtrees that can catch nothing (under a group that
    // lets the pointer through, when no group anywhere ignores its parents) are not walked, which
    // is most of the interface while its pages are hidden.
    void BuildForRaycasts(const Scene& scene);
    const std::vector<UiDrawItem>& Items() const { return _items; }

    // The topmost item that catches the pointer at a screen point (raycastTarget, blocksRaycasts,
    // inside its rectangle and its clip), or null.
    const UiDrawItem* Raycast(Vec2 screenPoint) const;

private:
    // What an object hands down to its children.
    struct Frame {
        const Canvas* sorting = nullptr;
        bool start = false;  // the object the walk of a sorting canvas starts from
        RectSpace space;
        CanvasGroupState groups;
        bool clipped = false;
        Rect clip;
    };
    void Rebuild(const Scene& scene);
    void Visit(GameObject& object, Frame frame);
    // Whether the items are only those that catch the pointer.
    bool _raycastsOnly = false;
    // While raycasting only: some group ignores its parents, so no subtree may be passed over.
    bool _groupsCanReopen = false;

    std::vector<Canvas*> _sorting;
    std::vector<UiDrawItem> _items;
    std::vector<Graphic*> _scratch;
};

}  // namespace engine
