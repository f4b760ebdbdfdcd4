#include "engine/physics/BoxCollider.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

namespace engine {

BoxCollider::~BoxCollider() {
    if (_registered) Physics::Unregister(this);
}

Vec3 BoxCollider::WorldCenter() const { return transform().TransformPoint(_center); }

void BoxCollider::OnEnable() {
    if (!_registered) Physics::Register(this);
    _registered = true;
}

void BoxCollider::OnDisable() {
    if (_registered) Physics::Unregister(this);
    _registered = false;
}

bool BoxCollider::LocalSpace(Mat4& toLocal, Vec3& lo, Vec3& hi) const {
    const Mat4 toWorld = transform().LocalToWorldMatrix();
    if (std::fabs(glm::determinant(toWorld)) < 1e-12f) return false;  // squashed flat by a zero scale
    toLocal = glm::inverse(toWorld);
    const Vec3 half = glm::abs(_size) * 0.5f;
    lo = _center - half;
    hi = _center + half;
    return true;
}

bool BoxCollider::EnterDistance(const Mat4& toLocal, Vec3 lo, Vec3 hi, const Ray& ray, float maxDistance,
                                float& distance, int& enterAxis, float& enterSign) {
    // Work in the object's local space, where the box is axis aligned. The local-to-world map is
    // affine, so the ray parameter t means the same point in both spaces: with a unit world
    // direction, t is the world distance.
    const Vec3 origin = Vec3(toLocal * Vec4(ray.origin, 1.0f));
    const Vec3 direction = Vec3(toLocal * Vec4(ray.direction, 0.0f));
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    enterAxis = -1;
    enterSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(direction[axis]) < 1e-12f) {
            // Parallel to this pair of faces: inside the slab or never.
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return false;
            continue;
        }
        const float inv = 1.0f / direction[axis];
        float tNear = (lo[axis] - origin[axis]) * inv;
        float tFar = (hi[axis] - origin[axis]) * inv;
        // Going up the axis the ray comes in through the low face, whose normal points down it.
        float sign = -1.0f;
        if (tNear > tFar) {
            std::swap(tNear, tFar);
            sign = 1.0f;
        }
        if (tNear > tEnter) {
            tEnter = tNear;
            enterAxis = axis;
            enterSign = sign;
        }
        if (tFar < tExit) tExit = tFar;
        if (tEnter > tExit) return false;
    }
    if (enterAxis < 0 || tEnter < 0.0f || tEnter > maxDistance) return false;
    distance = tEnter;
    return true;
}

bool BoxCollider::IntersectRay(const Ray& ray, float maxDistance, RaycastHit& hit) {
    Mat4 toLocal;
    Vec3 lo, hi;
    if (!LocalSpace(toLocal, lo, hi)) return false;
    float distance = 0.0f, enterSign = 0.0f;
    int enterAxis = -1;
    if (!EnterDistance(toLocal, lo, hi, ray, maxDistance, distance, enterAxis, enterSign)) return false;

    Vec3 localNormal(0.0f);
    localNormal[enterAxis] = enterSign;
    // Normals go through the inverse transpose so non-uniform scale keeps them perpendicular.
    const glm::mat3 normalMatrix = glm::transpose(glm::mat3(toLocal));
    hit.collider = Ref<BoxCollider>(this);
    hit.distance = distance;
    hit.point = ray.GetPoint(distance);
    hit.normal = glm::normalize(normalMatrix * localNormal);
    return true;
}

}  // namespace engine
