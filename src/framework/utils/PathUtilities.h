#pragma once
// Turning the pathfinder's corner-to-corner polyline into the rounded path a character walks.
//
// FilterStraightLines drops the inner points of straight runs so that only the two ends and the
// corner of every turn remain. SmoothPath then lays one cubic Bezier curve over every segment of
// that polyline. Each inner point's tangent is parallel to the line joining its two neighbours,
// and the handles are pulled out by the smoothing parameters of the game settings; the first and
// last points get no handle. The curves are sampled `Subdivisions` times each, starting point
// included and end point left out, so a path of n points becomes (n - 1) * Subdivisions points
// that begin on the first input point and stop one sample short of the last one.
//
// These helpers live in the framework (not with the stack game) because every grid entity's path
// search uses them.
#include <array>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "framework/utils/PathSmoothingParameters.h"

namespace _LMR {

// One cubic Bezier curve: start, control leaving the start, control arriving at the end, end.
struct BezierCurveCubic {
    engine::Vec3 P0{0.0f};
    engine::Vec3 P1{0.0f};
    engine::Vec3 P2{0.0f};
    engine::Vec3 P3{0.0f};

    // Exactly `subdivisions` points at t = k / subdivisions for k = 0 .. subdivisions - 1: the
    // curve's start is included, its end is not. None for subdivisions below 1.
    std::vector<engine::Vec3> GetSegments(int subdivisions) const;
    // Appends the same points to `out` without building a list of its own.
    void AppendSegments(int subdivisions, std::vector<engine::Vec3>& out) const;

private:
    // The point at t, clamped to 0 .. 1.
    engine::Vec3 GetSegment(float t) const;
};

class PathUtilities {
public:
    using PathSmoothingParameters = _LMR::PathSmoothingParameters;

    // Tolerance within which two points count as sharing a column or a row.
    static constexpr float kStraightLineTolerance = 0.01f;
    // Neighbour spans this short give an anchor no direction (and so no pull).
    static constexpr float kMinDirectionLength = 0.00001f;
    // How long the blue debug lines of a smoothed path stay on screen.
    static constexpr float kDebugLineDuration = 2.0f;

    // A new list without the inner points of straight runs, on the ground plane (heights are
    // ignored): a point goes when its predecessor and successor share x or z within 0.01. Only
    // the first and third point of each triple are compared, so a point is also dropped when the
    // three do not lie on one line. The first and last points always stay.
    static std::vector<engine::Vec3> FilterStraightLines(std::span<const engine::Vec3> path);

    // A new list: the dense polyline along the Bezier chain described above. Fewer than three
    // points come back as an unchanged copy. Debug lines (development view only): green from each
    // curve's start to its leaving handle, red from its end to its arriving handle, and with
    // drawDebug blue lines along the output for two seconds.
    static std::vector<engine::Vec3> SmoothPath(std::span<const engine::Vec3> path,
                                                const PathSmoothingParameters& parameters, bool drawDebug = true);

private:
    static std::vector<engine::Vec3> GeneratePath(std::span<const BezierCurveCubic> bezierCurves, int subdivisions);
    // The length of an anchor's handle along `span` (the line joining its neighbours).
    static float PullLength(const PathSmoothingParameters& parameters, float spanLength);
    static engine::Vec3 DirectionOf(engine::Vec3 span, float spanLength);
};

}  // namespace _LMR
