/*
 * Compares the number of active children that have a rect with the number last laid out, and
 * repeats the layout when they differ. A change that keeps the count, such as swapping one active
 * child for another or editing the sizes, needs an explicit Refresh.
 */
#include "framework/ui/CenteredRowLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace _LMR {

int CenteredRowLayout::ActiveChildCount() const {
    int n = 0;
    for (engine::Transform* child : transform().Children())
        if (child->gameObject().ActiveSelf() && child->gameObject().GetComponent<engine::RectTransform>()) ++n;
    return n;
}

void CenteredRowLayout::LateUpdate() {
    if (ActiveChildCount() != _count) Refresh();
}

void CenteredRowLayout::Refresh() {
    _count = ActiveChildCount();
    const float rowWidth = _count > 0 ? _count * itemWidth + (_count - 1) * spacing : 0.0f;
    // Centre of the first item. With 3 items and the default sizes the row is 3 * 40 + 2 * 24 =
    // 168 wide, so x runs -64, 0, 64 and the object becomes 168 + 56 = 224 wide.
    float x = -rowWidth * 0.5f + itemWidth * 0.5f;
    for (engine::Transform* child : transform().Children()) {
        auto* rect = child->gameObject().GetComponent<engine::RectTransform>();
        if (!child->gameObject().ActiveSelf() || rect == nullptr) continue;
        rect->SetAnchors(engine::Vec2(0.5f), engine::Vec2(0.5f));
        rect->SetAnchoredPosition(engine::Vec2(x, 0.0f));
        x += itemWidth + spacing;
    }
    if (auto* own = GetComponent<engine::RectTransform>()) {
        engine::Vec2 size = own->SizeDelta();
        size.x = rowWidth + 2.0f * padding;
        own->SetSizeDelta(size);
    }
}

}  // namespace _LMR
