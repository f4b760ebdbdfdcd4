#include "engine/ui/UiDrawList.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectSpace.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// A disabled canvas on the object or above it hides it.
bool HiddenByCanvas(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        for (const auto& c : t->gameObject().Components())
            if (auto* canvas = ComponentCast<const Canvas>(c.get()); canvas && canvas->IsAlive() && !canvas->Enabled())
                return true;
    return false;
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The clip of the masks strictly above an object (a sorting canvas nested in a mask keeps it).
bool ClipAbove(const GameObject& object, Rect& clip) {
    bool clipped = false;
    for (const Transform* t = object.transform().Parent(); t; t = t->Parent()) {
        const GameObject& o = t->gameObject();
        const RectMask* mask = o.GetComponent<RectMask>();
        const RectTransform* rt = o.GetComponent<RectTransform>();
        if (!mask || !mask->Enabled() || !rt) continue;
        clip = clipped ? Intersect(clip, rt->ScreenRect()) : rt->ScreenRect();
        clipped = true;
    }
    return clipped;
}

bool Hits(const UiDrawItem& item, Vec2 p) {
    const Rect& r = item.screenRect;
    if (r.width <= 0.0f || r.height <= 0.0f || !r.Contains(p)) return false;
    return !item.clipped || item.clipRect.Contains(p);
}

}  // namespace

void UiDrawList::Build(const Scene& scene) {
    _raycastsOnly = false;
    Rebuild(scene);
}

void UiDrawList::BuildForRaycasts(const Scene& scene) {
    _raycastsOnly = true;
    // A group that ignores its parents may let a subtree catch the pointer again under one that
    // does not: then every subtree is walked.
    _groupsCanReopen = CanvasGroup::AnyIgnoresParentGroups();
    Rebuild(scene);
}

void UiDrawList::Rebuild(const Scene& scene) {
    _items.clear();
    _sorting.clear();
    for (Canvas* c : Canvas::All())
        // A canvas sorts itself when it overrides sorting or has no canvas above: the walk up
        // stops at the first canvas above.
        if (c->IsActiveAndEnabled() && &c->GetScene() == &scene && (c->OverrideSorting() || c->IsRootCanvas()) &&
            !HiddenByCanvas(c->gameObject()))
            _sorting.push_back(c);
    // Insertion sort: stable (equal orders stay in creation order), in place, and the list is short.
    for (size_t i = 1; i < _sorting.size(); ++i)
        for (size_t j = i; j > 0 && _sorting[j - 1]->SortOrder() > _sorting[j]->SortOrder(); --j)
            std::swap(_sorting[j - 1], _sorting[j]);
    for (Canvas* c : _sorting) {
        GameObject& root = c->gameObject();
        Frame frame;
        frame.sorting = c;
        frame.start = true;
        const Transform* parent = root.transform().Parent();
        if (parent) frame.groups = ResolveCanvasGroups(parent->gameObject());
        if (_raycastsOnly && !frame.groups.blocksRaycasts && !_groupsCanReopen) continue;
        frame.clipped = ClipAbove(root, frame.clip);
        frame.space = parent ? SpaceOf(parent->gameObject()) : ScreenSpace();
        Visit(root, frame);
    }
}

void UiDrawList::Visit(GameObject& object, Frame frame) {
    if (!object.ActiveSelf() || object.IsDestroyed()) return;
    // Groups only narrow blocksRaycasts on the way down unless one ignores its parents.
    if (_raycastsOnly && !frame.groups.blocksRaycasts && !_groupsCanReopen) return;
    // One pass over the object's components finds everything that matters here.
    const RectTransform* rt = nullptr;
    const RectMask* mask = nullptr;
    const Canvas* canvas = nullptr;
    bool ignoreParents = false;
    CanvasGroupState own;
    const size_t graphicsStart = _scratch.size();
    for (const auto& c : object.Components()) {
        Component* comp = c.get();
        if (!comp->IsAlive()) continue;
        // Every object of a page has a rectangle and most have one graphic: those are asked first.
        if (auto* transform = ComponentCast<const RectTransform>(comp)) {
            if (!rt) rt = transform;
        } else if (auto* g = ComponentCast<Graphic>(comp)) {
            if (g->Enabled()) _scratch.push_back(g);
        } else if (auto* group = ComponentCast<const CanvasGroup>(comp)) {
            if (!group->Enabled()) continue;
            own.alpha *= group->Alpha();
            own.interactable = own.interactable && group->Interactable();
            own.blocksRaycasts = own.blocksRaycasts && group->BlocksRaycasts();
            ignoreParents = ignoreParents || group->IgnoreParentGroups();
        } else if (auto* m = ComponentCast<const RectMask>(comp)) {
            if (m->Enabled() && !mask) mask = m;
        } else if (auto* found = ComponentCast<const Canvas>(comp)) {
            if (!canvas) canvas = found;
        }
    }
    auto done = [&] { _scratch.resize(graphicsStart); };
    // Below the object a walk starts from, every canvas has one above it: it sorts itself exactly
    // when it overrides sorting, and it is no root.
    if (canvas && canvas != frame.sorting) {
        // A nested canvas: hidden when disabled, drawn in its own turn when it sorts itself.
        const bool sortsItself = frame.start ? canvas->SortingCanvas() == canvas : canvas->OverrideSorting();
        if (!canvas->Enabled() || sortsItself) return done();
    }
    if (canvas && frame.start && canvas->IsRootCanvas()) frame.space = RootCanvasSpace(*canvas);
    else if (rt) frame.space = ChildSpace(*rt, frame.space);
    frame.start = false;
    CanvasGroupState above = ignoreParents ? CanvasGroupState{} : frame.groups;
    frame.groups = CanvasGroupState{above.alpha * own.alpha, above.interactable && own.interactable,
                                    above.blocksRaycasts && own.blocksRaycasts};
    if (rt) {
        Rect screen = ScreenRectOf(frame.space);
        for (size_t i = graphicsStart; i < _scratch.size(); ++i) {
            Graphic* g = _scratch[i];
            if (_raycastsOnly && !(g->RaycastTarget() && frame.groups.blocksRaycasts)) continue;
            UiDrawItem item;
            item.graphic = g;
            item.screenRect = screen;
            item.pixelScale = frame.space.scale;
            item.alpha = g->GetColor().a * frame.groups.alpha;
            item.blocksRaycasts = frame.groups.blocksRaycasts;
            item.clipped = frame.clipped;
            item.clipRect = frame.clip;
            item.canvas = frame.sorting;
            _items.push_back(item);
        }
        if (mask) {
            frame.clip = frame.clipped ? Intersect(frame.clip, screen) : screen;
            frame.clipped = true;
        }
    }
    done();
    const auto& children = object.transform().Children();
    for (size_t i = 0; i < children.size(); ++i) Visit(children[i]->gameObject(), frame);
}

const UiDrawItem* UiDrawList::Raycast(Vec2 screenPoint) const {
    for (size_t i = _items.size(); i-- > 0;) {
        const UiDrawItem& item = _items[i];
        if (item.graphic->RaycastTarget() && item.blocksRaycasts && Hits(item, screenPoint)) return &item;
    }
    return nullptr;
}

}  // namespace engine
