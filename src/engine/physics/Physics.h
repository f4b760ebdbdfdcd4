#pragma once
// Ray casts against the box colliders that are enabled on active objects, in every live scene.
// Nothing is allocated per cast: hits go into the caller's buffer.
#include <cstdint>
#include <limits>
#include <span>

#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class BoxCollider;

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Writes the closest hits, nearest first, into `hits` (at most hits.size() of them) and returns
    // how many it wrote. Only colliders on a layer in layerMask whose entry point is at most
    // maxDistance from the ray's origin count. The ray's direction need not be normalised;
    // a zero direction hits nothing. Equal distances keep the order colliders were enabled in.
    static int Raycast(const Ray& ray, std::span<RaycastHit> hits, float maxDistance = kInfinity,
                       uint32_t layerMask = LayerMask::kEverything);

    // The same among `candidates` only, for callers that know which colliders the ray can reach
    // (a broad phase of their own); equal distances keep the candidates' order.
    static int RaycastAmong(std::span<BoxCollider* const> candidates, const Ray& ray, std::span<RaycastHit> hits,
                            float maxDistance = kInfinity, uint32_t layerMask = LayerMask::kEverything);

    // The closest hit only. Returns whether there was one; `hit` is left alone otherwise.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = LayerMask::kEverything);

    // Colliders currently seen by ray casts.
    static int ColliderCount();
    // The enabled colliders, in the order ray casts try them (the order they were enabled in).
    static std::span<BoxCollider* const> EnabledColliders();

private:
    friend class BoxCollider;
    static void Register(BoxCollider* collider);
    static void Unregister(BoxCollider* collider);
};

}  // namespace engine
