#pragma once
// The curve a path tween follows, in full 3D. The path starts where the object stands when the
// tween begins (SetStart), then runs through its waypoints:
//   CubicBezier  three points per segment, in this order: the segment's end waypoint, the control
//                point leaving the previous point, the control point arriving at the waypoint;
//   CatmullRom   the points it passes through (end tangents mirror the first and last segment);
//   Linear       straight lines through the points.
// The resolution is the number of straight pieces per segment used to measure the path, so that
// the tween moves at an even speed along it: Evaluate(f) is the point a fraction f of the
// measured length along. Positions always lie on the true curve; a low resolution only makes
// the speed less even. The first and last points are exact.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/BlockRecycler.h"
#include "engine/core/Math.h"

namespace engine {

enum class PathType : uint8_t { CubicBezier, CatmullRom, Linear };

class TweenPath {
public:
    TweenPath() = default;
    // A Bézier path whose point count is not a multiple of three drops the incomplete segment
    // (and logs an error). Resolution is at least 1.
    TweenPath(PathType type, std::span<const Vec3> waypoints, int resolution);

    // Sets the start point and measures the path (no allocation).
    void SetStart(Vec3 start);

    // The point a fraction (0..1, clamped) of the length along the path.
    Vec3 Evaluate(float fraction) const;
    // The point at parameter u (0..1) of one segment.
    Vec3 SegmentPoint(int segment, float u) const;

    PathType Type() const { return _type; }
    int SegmentCount() const { return _segments; }
    int Resolution() const { return _resolution; }
    // Length of the measuring polyline.
    float Length() const { return _cumulative.empty() ? 0.0f : _cumulative.back(); }
    Vec3 StartPoint() const;
    Vec3 EndPoint() const;
    // The measuring polyline, SegmentCount() * Resolution() + 1 points (for debug drawing).
    void SamplePoints(std::vector<Vec3>& out) const;

private:
    Vec3 CatmullRomPoint(int index) const;  // with mirrored points beyond both ends

    PathType _type = PathType::Linear;
    int _resolution = 1;
    int _segments = 0;
    // Bézier: start, then (control out, control in, waypoint) per segment. Others: start, waypoints.
    std::vector<Vec3, RecyclingAllocator<Vec3>> _points;
    std::vector<float, RecyclingAllocator<float>> _cumulative;  // length from the start to every sample
};

}  // namespace engine
