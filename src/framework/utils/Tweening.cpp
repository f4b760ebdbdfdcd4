/*
 * Builds tweens that carry a transform to a target along a curve. Both methods read the start
 * position when called, derive their waypoints from it and pass them to the engine's path tween,
 * so a later move of the object does not reshape the path. They differ in the waypoint layout:
 * three entries per curve for the Bezier form, plain points to pass through for the spline.
 */
#include "framework/utils/Tweening.h"

#include <array>

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/utils/DebugDraw.h"

namespace _LMR {

using engine::Vec3;

namespace {
constexpr float kMinLength = 0.00001f;
constexpr float kDebugLineDuration = 2.0f;

Vec3 Normalized(Vec3 v) {
    const float length = glm::length(v);
    return length > kMinLength ? v / length : Vec3(0.0f);
}
}  // namespace

engine::Tween Tweening::DOCurvedPath(engine::Transform& transform, Vec3 targetPosition, float duration) {
    const Vec3 start = transform.Position();
    const Vec3 travel = targetPosition - start;
    const float distance = glm::length(travel);
    const Vec3 along = distance > kMinLength ? travel / distance : Vec3(0.0f);
    // Travel straight up or down is parallel to the up vector, so the cross product vanishes and
    // the path stays straight instead of dividing by zero.
    const Vec3 side = Normalized(glm::cross(along, engine::Up()));

    const Vec3 middle = start + travel * 0.5f;
    // A journey of 10 units bends 0.7 units to the side at its middle.
    const Vec3 bend = middle + side * (distance * kBendShare);
    DebugDraw::Line(middle, bend, DebugDraw::Green, kDebugLineDuration);

    // Per curve: its end point, the handle leaving the previous point, the handle arriving.
    const std::array<Vec3, 6> waypoints{bend, start, bend - along, targetPosition, bend + along, targetPosition};
    engine::PathOptions options;
    options.type = engine::PathType::CubicBezier;
    options.resolution = kPathResolution;
    return engine::Tweens::Path(transform, waypoints, duration, options);
}

engine::Tween Tweening::DOCurvedPathCatmullRom(engine::Transform& transform, Vec3 targetPosition, float duration,
                                               Vec3 middlePositionBias) {
    const Vec3 start = transform.Position();
    // The bias is added as it is, whatever the distance: from (0,0,0) to (4,0,0) with a bias of
    // (0,1,0) the path passes through (2,1,0).
    const std::array<Vec3, 2> waypoints{start + (targetPosition - start) * 0.5f + middlePositionBias, targetPosition};
    engine::PathOptions options;
    options.type = engine::PathType::CatmullRom;
    options.resolution = kPathResolution;
    return engine::Tweens::Path(transform, waypoints, duration, options);
}

}  // namespace _LMR
