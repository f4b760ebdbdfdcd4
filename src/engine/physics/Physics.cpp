/*
 * Keeps one process-wide list of enabled box colliders and casts rays against it. BoxCollider adds
 * and removes itself through Register and Unregister, and the order of that list decides ties
 * between equal distances. Both buffer casts end in CastAmong, which filters by state and layer,
 * asks each box for its entry point and insertion-sorts the hits into the caller's buffer. The
 * single-hit Raycast is the same cast with a buffer of one.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"

namespace engine {

namespace {
// Enabled colliders in the order they were enabled. The list mirrors live components (each one
// takes itself out when disabled or destroyed), so it is not part of the process reset.
std::vector<BoxCollider*>& Colliders() {
    static std::vector<BoxCollider*> colliders;
    return colliders;
}
}  // namespace

void Physics::Register(BoxCollider* collider) { Colliders().push_back(collider); }

// Erasing shifts the later entries down instead of swapping the last one in, so the enable order
// survives.
void Physics::Unregister(BoxCollider* collider) {
    auto& list = Colliders();
    auto it = std::find(list.begin(), list.end(), collider);
    if (it != list.end()) list.erase(it);
}

int Physics::ColliderCount() { return static_cast<int>(Colliders().size()); }

// The span views the live list, so enabling or disabling a collider can invalidate it.
std::span<BoxCollider* const> Physics::EnabledColliders() { return Colliders(); }

namespace {
int CastAmong(std::span<BoxCollider* const> colliders, const Ray& ray, std::span<RaycastHit> hits, float maxDistance,
              uint32_t layerMask) {
    // An empty buffer must leave here, since the full-buffer test below reads hits[count - 1]. The
    // negated comparison also turns away a NaN distance.
    if (hits.empty() || !(maxDistance >= 0.0f)) return 0;
    const float length = glm::length(ray.direction);
    if (!(length > 1e-12f) || !std::isfinite(length)) return 0;
    // IntersectRay needs a unit direction; with one, its distances are world units whatever length
    // the caller passed.
    const Ray unit{ray.origin, ray.direction / length};

    const size_t capacity = hits.size();
    size_t count = 0;
    RaycastHit candidate;
    for (BoxCollider* collider : colliders) {
        if (!collider->IsActiveAndEnabled()) continue;
        if (!LayerMask::Contains(layerMask, collider->gameObject().Layer())) continue;
        if (!collider->IntersectRay(unit, maxDistance, candidate)) continue;
        // Keep the buffer sorted by distance; when it is full the farthest hit makes room.
        if (count == capacity && candidate.distance >= hits[count - 1].distance) continue;
        size_t slot = count < capacity ? count++ : count - 1;
        // With room for three and hits at 3 and 7, a candidate at 5 starts in slot 2, moves 7
        // there and lands in slot 1. The strict comparison leaves equal distances in the order
        // tried.
        while (slot > 0 && hits[slot - 1].distance > candidate.distance) {
            hits[slot] = std::move(hits[slot - 1]);
            --slot;
        }
        hits[slot] = std::move(candidate);
    }
    return static_cast<int>(count);
}
}  // namespace

int Physics::Raycast(const Ray& ray, std::span<RaycastHit> hits, float maxDistance, uint32_t layerMask) {
    return CastAmong(Colliders(), ray, hits, maxDistance, layerMask);
}

int Physics::RaycastAmong(std::span<BoxCollider* const> candidates, const Ray& ray, std::span<RaycastHit> hits,
                          float maxDistance, uint32_t layerMask) {
    return CastAmong(candidates, ray, hits, maxDistance, layerMask);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    return Raycast(ray, std::span<RaycastHit>(&hit, 1), maxDistance, layerMask) == 1;
}

}  // namespace engine
