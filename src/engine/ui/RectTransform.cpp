#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectSpace.h"

namespace engine {

namespace {

// Never reset, not even between tests: a watch may still hold an old count.
uint64_t s_sizeStamp = 0;

Rect LocalRectIn(const RectTransform& rt, const Rect& parent) {
    Vec2 parentSize(parent.width, parent.height);
    Vec2 size = parentSize * (rt.AnchorMax() - rt.AnchorMin()) + rt.SizeDelta();
    return Rect{-rt.Pivot().x * size.x, -rt.Pivot().y * size.y, size.x, size.y};
}

// The pivot's position in the parent's local units.
Vec2 PivotInParent(const RectTransform& rt, const Rect& parent) {
    Vec2 parentMin(parent.x, parent.y);
    Vec2 parentSize(parent.width, parent.height);
    Vec2 reference = glm::mix(rt.AnchorMin(), rt.AnchorMax(), rt.Pivot());
    return parentMin + parentSize * reference + rt.AnchoredPosition();
}

}  // namespace

uint64_t UiSizeStamp() { return s_sizeStamp; }
void BumpUiSizeStamp() { ++s_sizeStamp; }

RectSpace ScreenSpace() {
    Vec2 screen = Canvas::ScreenSize();
    return RectSpace{Rect{0.0f, 0.0f, screen.x, screen.y}, Vec2(0.0f), Vec2(1.0f), 1.0f};
}

RectSpace RootCanvasSpace(const Canvas& canvas) {
    const float f = canvas.ScaleFactor();
    const Vec2 size = Canvas::ScreenSize() / f;  // CanvasSize(), without working the scale out twice
    return RectSpace{Rect{0.0f, 0.0f, size.x, size.y}, Vec2(0.0f), Vec2(f), f};
}

RectSpace ChildSpace(const RectTransform& rt, const RectSpace& parent) {
    Vec3 s = rt.transform().LocalScale();
    RectSpace space;
    space.local = LocalRectIn(rt, parent.local);
    space.origin = parent.origin + parent.scale * PivotInParent(rt, parent.local);
    space.scale = parent.scale * Vec2(s.x, s.y);
    space.canvasScale = parent.canvasScale;
    return space;
}

RectSpace SpaceAbove(const GameObject& object) {
    const Transform* parent = object.transform().Parent();
    return parent ? SpaceOf(parent->gameObject()) : ScreenSpace();
}

RectSpace SpaceOf(const GameObject& object) {
    // Walk up once, to the very top: the root canvas is the topmost canvas on the way (the one
    // with none above it), so no canvas found on the way has to look above itself again.
    const GameObject* chain[64];
    int depth = 0;
    int rootAt = -1;
    const Canvas* root = nullptr;
    int at = 0;
    for (const Transform* t = &object.transform(); t; t = t->Parent(), ++at) {
        const GameObject& o = t->gameObject();
        if (depth < 64) chain[depth++] = &o;  // deeper than any UI we build: the rest counts as the screen
        if (const Canvas* c = o.GetComponent<Canvas>()) {
            root = c;
            rootAt = at;
        }
    }
    if (rootAt >= 64) root = nullptr;
    RectSpace space = root ? RootCanvasSpace(*root) : ScreenSpace();
    for (int i = (root ? rootAt : depth) - 1; i >= 0; --i)
        if (const RectTransform* rt = chain[i]->GetComponent<RectTransform>()) space = ChildSpace(*rt, space);
    return space;  // a plain object in between passes its parent's space through
}

Rect ScreenRectOf(const RectSpace& space) {
    Vec2 a = space.origin + space.scale * Vec2(space.local.x, space.local.y);
    Vec2 b = space.origin + space.scale * Vec2(space.local.x + space.local.width, space.local.y + space.local.height);
    Vec2 lo = glm::min(a, b), hi = glm::max(a, b);  // a negative scale flips the rectangle
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect RectTransform::LocalRect() const { return SpaceOf(gameObject()).local; }

Vec2 RectTransform::Size() const {
    Rect r = LocalRect();
    return {r.width, r.height};
}

void RectTransform::SetSize(Vec2 size) {
    Rect parent = SpaceAbove(gameObject()).local;
    SetSizeDelta(size - Vec2(parent.width, parent.height) * (_anchorMax - _anchorMin));
}

Vec2 RectTransform::LocalPosition() const {
    Rect parent = SpaceAbove(gameObject()).local;
    // The parent's pivot is the origin of its local rectangle.
    return PivotInParent(*this, parent);
}

void RectTransform::SetLocalPosition(Vec2 position) {
    Rect parent = SpaceAbove(gameObject()).local;
    Vec2 withoutOffset = PivotInParent(*this, parent) - _anchoredPosition;
    _anchoredPosition = position - withoutOffset;
}

Rect RectTransform::CanvasRect() const {
    RectSpace space = SpaceOf(gameObject());
    Rect r = ScreenRectOf(space);
    float f = space.canvasScale != 0.0f ? space.canvasScale : 1.0f;
    return Rect{r.x / f, r.y / f, r.width / f, r.height / f};
}

Rect RectTransform::ScreenRect() const { return ScreenRectOf(SpaceOf(gameObject())); }

Vec2 RectTransform::ScreenPosition() const { return SpaceOf(gameObject()).origin; }

Vec2 RectTransform::PixelScale() const { return SpaceOf(gameObject()).scale; }

bool RectTransform::ScreenPointToLocal(Vec2 screenPoint, Vec2& local) const {
    RectSpace space = SpaceOf(gameObject());
    if (space.scale.x == 0.0f || space.scale.y == 0.0f) return false;
    local = (screenPoint - space.origin) / space.scale;
    return true;
}

RectTransform* RectTransform::ParentRect() const {
    for (Transform* t = transform().Parent(); t; t = t->Parent()) {
        GameObject& o = t->gameObject();
        if (Canvas* c = o.GetComponent<Canvas>(); c && c->IsRootCanvas()) return nullptr;
        if (RectTransform* rt = o.GetComponent<RectTransform>()) return rt;
    }
    return nullptr;
}

Canvas* RectTransform::RootCanvas() const {
    for (Transform* t = &transform(); t; t = t->Parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) return c->RootCanvas();
    return nullptr;
}

}  // namespace engine
