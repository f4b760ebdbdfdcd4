#pragma once
// Where on the screen a stack can be tapped: the points whose ray through the game camera reaches
// one of that stack's own characters first (not a taller stack in front of it, not a leftover,
// and not covered by the interface), as Physics::Raycast would find it: the same boxes, the same
// arithmetic, the same order, but only the boxes whose picture overlaps the stack's are tried,
// each prepared once. The screen around the stack is sampled on a regular grid;
// the result is the biggest square of such points, its side in screen points and its centre, the
// safest place for a finger. The play driver aims there; tests hold every ready stack to a
// finger-sized square.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
class BoxCollider;
class Camera;
class Scene;
}  // namespace engine
class StackCharacter;
class StackGridCell;

namespace app {

struct TapTarget {
    float side = 0.0f;         // side of the biggest square of good points, in screen points (0: none)
    engine::Vec2 point{0.0f};  // its centre, when side > 0
    bool Reachable() const { return side > 0.0f; }
};

class TapTargetFinder {
public:
    // layerMask and maxDistance are the tap ray's, as the player controller casts it.
    TapTargetFinder(const engine::Camera& camera, uint32_t layerMask, float maxDistance);

    // The interface of this scene catches fingers first; without a call nothing is covered.
    void CoverWithInterfaceOf(const engine::Scene& scene);
    // Spacing of the sampled points, in screen points (smaller: finer and slower).
    void SetStep(float step) { _step = step; }

    // The biggest square; with enough > 0 the search stops at the first square of that side.
    TapTarget Find(const StackGridCell& cell, float enough = 0.0f) const;

private:
    // A collider a ray through the stack's screen rectangle may meet, ready for many rays: the
    // boxes stand still while a target is looked for. own: it is a character of the stack asked for.
    struct Candidate {
        engine::Mat4 toLocal{1.0f};
        engine::Vec3 lo{0.0f}, hi{0.0f};
        bool own = false;
    };
    void GatherCandidates(const StackGridCell& cell, engine::Vec2 min, engine::Vec2 max) const;
    bool HitsOwnStack(engine::Vec2 point, bool coveredAround) const;

    const engine::Camera& _camera;
    uint32_t _layerMask;
    float _maxDistance;
    float _step = 2.0f;
    bool _interface = false;
    engine::UiDrawList _ui;
    mutable std::vector<uint16_t> _run;          // square sizes of the row above, reused
    mutable std::vector<Candidate> _candidates;  // reused
};

}  // namespace app
