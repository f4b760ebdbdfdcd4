/*
 * Moves four optional markers to the corners of a box seen from above and reads their current
 * positions back from their transforms.
 */
#include "framework/feedback/CameraTargetPoints.h"

namespace _LMR {

namespace {
void Place(const engine::Ref<engine::GameObject>& marker, engine::Vec3 position) {
    if (engine::GameObject* object = marker.Get()) object->transform().SetPosition(position);
}
void Collect(const engine::Ref<engine::GameObject>& marker, std::vector<engine::Vec3>& out) {
    if (engine::GameObject* object = marker.Get()) out.push_back(object->transform().Position());
}
}  // namespace

// The box's own height is ignored: min (-2, 1, -3) and max (2, 4, 5) put topLeft at (-2, 0, 5).
void CameraTargetPoints::SetTargetPointPositions(const Box3& bounds) {
    const engine::Vec3& min = bounds.min;
    const engine::Vec3& max = bounds.max;
    Place(topLeft, {min.x, 0.0f, max.z});
    Place(topRight, {max.x, 0.0f, max.z});
    Place(bottomLeft, {min.x, 0.0f, min.z});
    Place(bottomRight, {max.x, 0.0f, min.z});
}

// Unset markers leave no gap, so with fewer than four entries an index doesn't identify a corner.
std::vector<engine::Vec3> CameraTargetPoints::Points() const {
    std::vector<engine::Vec3> points;
    points.reserve(4);
    Collect(topLeft, points);
    Collect(topRight, points);
    Collect(bottomLeft, points);
    Collect(bottomRight, points);
    return points;
}

}  // namespace _LMR
