#pragma once
// The size of a UI object's own rectangle, for a component that follows it every frame (a
// scrolling list fits its cells to its height when the screen turns) and should not walk up the
// rect tree each time. The size follows from the RectTransforms between the object and its root
// canvas (anchors and size deltas), from that canvas's scaling and from the screen. It is worked
// out again only when
//   - a RectTransform or Canvas was made, or any anchors, size delta, canvas scaling or the screen
//     size changed anywhere (UiSizeStamp), or
//   - the object hangs from other parents than last time, or
//   - a RectTransform or the root canvas it was worked out from has been destroyed.
// Positions, pivots and scales never change a rectangle's own size.
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

class RectSizeWatch {
public:
    // SpaceOf(object).local's width and height.
    Vec2 SizeOf(const GameObject& object);

private:
    // Deeper than any interface we build: worked out every time.
    static constexpr int kMaxDepth = 16;
    bool Unchanged(const GameObject& object) const;
    void Remember(const GameObject& object);

    bool _known = false;
    uint64_t _stamp = 0;
    Vec2 _size{0.0f};
    int _depth = 0;
    std::array<const Transform*, kMaxDepth> _chain{};  // the object, its parent, ... up to the top
    int _partCount = 0;
    std::array<Ref<Component>, kMaxDepth> _parts;  // the RectTransforms used and the root canvas
};

}  // namespace engine
