#pragma once
// What a ray cast reports for one collider it went into.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class BoxCollider;

struct RaycastHit {
    // A handle, so a hit kept in a reused buffer reads null once its collider is destroyed.
    Ref<BoxCollider> collider;
    Vec3 point{0.0f};    // where the ray enters the box, in world space
    float distance = 0;  // from the ray's origin to point, in world units
    Vec3 normal{0.0f};   // outward unit normal of the face the ray enters, in world space
};

}  // namespace engine
