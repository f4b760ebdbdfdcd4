/*
 * Caches one size together with what it was worked out from. SizeOf tests the cheap global stamp
 * before Unchanged walks the parents; on a miss it takes the size from SpaceOf and has Remember
 * record the new evidence.
 */
#include "engine/ui/RectSizeWatch.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectSpace.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vec2 RectSizeWatch::SizeOf(const GameObject& object) {
    if (_known && _stamp == UiSizeStamp() && Unchanged(object)) return _size;
    const RectSpace space = SpaceOf(object);
    _size = Vec2(space.local.width, space.local.height);
    Remember(object);
    return _size;
}

bool RectSizeWatch::Unchanged(const GameObject& object) const {
    const Transform* t = &object.transform();
    // The stored pointers are compared but not followed, since an old ancestor may be gone.
    for (int i = 0; i < _depth; ++i, t = t->Parent())
        if (t != _chain[static_cast<size_t>(i)]) return false;
    if (t != nullptr) return false;  // hung under something since
    for (int i = 0; i < _partCount; ++i)
        if (!_parts[static_cast<size_t>(i)]) return false;
    return true;
}

void RectSizeWatch::Remember(const GameObject& object) {
    _known = false;
    _depth = 0;
    for (int i = 0; i < _partCount; ++i) _parts[static_cast<size_t>(i)] = nullptr;
    _partCount = 0;
    // What SpaceOf reads: the topmost canvas (the root) and the RectTransforms below it.
    int rootAt = -1;
    for (const Transform* t = &object.transform(); t; t = t->Parent()) {
        // Sixteen levels fit; a seventeenth returns with _known still false, so the next SizeOf
        // works it out again.
        if (_depth == kMaxDepth) return;
        if (t->gameObject().GetComponent<Canvas>()) rootAt = _depth;
        _chain[static_cast<size_t>(_depth++)] = t;
    }
    for (int i = 0; i < _depth; ++i) {
        const GameObject& o = _chain[static_cast<size_t>(i)]->gameObject();
        Component* part = nullptr;
        // With object, list, canvas, rootAt is 2: both RectTransforms and the canvas are kept, and
        // nothing above it.
        if (i == rootAt) part = o.GetComponent<Canvas>();
        else if (rootAt < 0 || i < rootAt) part = o.GetComponent<RectTransform>();
        if (part) _parts[static_cast<size_t>(_partCount++)] = part;
    }
    _stamp = UiSizeStamp();
    _known = true;
}

}  // namespace engine
