#pragma once
// A box collision volume: a box of `Size` around `Center`, both in the object's local space, so it
// moves, turns and stretches with the object's transform (parents included). It is seen by ray casts
// on its object's layer while it is enabled and its object is active.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class BoxCollider : public Component {
public:
    BoxCollider() = default;
    BoxCollider(Vec3 center, Vec3 size) : _center(center), _size(size) {}
    ~BoxCollider() override;

    Vec3 Center() const { return _center; }
    void SetCenter(Vec3 center) { _center = center; }
    // Negative components count as their absolute value.
    Vec3 Size() const { return _size; }
    void SetSize(Vec3 size) { _size = size; }

    Vec3 WorldCenter() const;

    // Tests this box alone, whatever its layer or state. The ray's direction must be a unit vector.
    // A ray that starts inside the box, or whose entry point lies beyond maxDistance, misses.
    bool IntersectRay(const Ray& ray, float maxDistance, RaycastHit& hit);

    // The same test in two steps, for callers that cast many rays at boxes that stand still: the
    // world-to-local map and the box's corners in local space (false when a zero scale squashes it
    // flat, so no ray hits it), then the distance at which a unit ray enters such a box.
    bool LocalSpace(Mat4& toLocal, Vec3& lo, Vec3& hi) const;
    static bool EnterDistance(const Mat4& toLocal, Vec3 lo, Vec3 hi, const Ray& ray, float maxDistance, float& distance,
                              int& enterAxis, float& enterSign);

    void OnEnable() override;
    void OnDisable() override;

private:
    Vec3 _center{0.0f};
    Vec3 _size{1.0f};
    bool _registered = false;
};

}  // namespace engine
