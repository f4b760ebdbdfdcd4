/*
 * Thins a polyline to its corners and turns a polyline into sampled cubic Bezier curves.
 * FilterStraightLines and SmoothPath do not call each other, so a caller that wants both runs the
 * filter first and passes its result on. SmoothPath sizes the handles through PullLength and
 * DirectionOf, then hands the curves to GeneratePath, which appends the samples of each to one
 * list in path order. Nothing is kept between calls.
 */
#include "framework/utils/PathUtilities.h"

#include "framework/utils/DebugDraw.h"
#include "framework/utils/Maths.h"

namespace _LMR {

using engine::Vec3;

std::vector<Vec3> BezierCurveCubic::GetSegments(int subdivisions) const {
    std::vector<Vec3> points;
    AppendSegments(subdivisions, points);
    return points;
}

void BezierCurveCubic::AppendSegments(int subdivisions, std::vector<Vec3>& out) const {
    // With 4 subdivisions t runs 0, 0.25, 0.5, 0.75. The end at t = 1 is left to the next curve,
    // which starts on it, so joints are not doubled.
    for (int k = 0; k < subdivisions; ++k)
        out.push_back(GetSegment(static_cast<float>(k) / static_cast<float>(subdivisions)));
}

Vec3 BezierCurveCubic::GetSegment(float t) const {
    t = engine::Clamp01(t);
    const float u = 1.0f - t;
    return u * u * u * P0 + 3.0f * u * u * t * P1 + 3.0f * u * t * t * P2 + t * t * t * P3;
}

std::vector<Vec3> PathUtilities::FilterStraightLines(std::span<const Vec3> path) {
    std::vector<Vec3> points(path.begin(), path.end());
    size_t i = 0;
    // Written as an addition because size() - 2 would wrap around for a list of fewer than two
    // points.
    while (i + 2 < points.size()) {
        const Vec3& a = points[i];
        const Vec3& c = points[i + 2];
        // On (x, z) the list (0,0) (1,0) (2,0) (2,1) loses (1,0), as its neighbours share z = 0.
        // The start is then tried against (2,1), shares neither coordinate, and the corner (2,0)
        // stays.
        if (Maths::FloatEquals(a.x, c.x, kStraightLineTolerance) ||
            Maths::FloatEquals(a.z, c.z, kStraightLineTolerance)) {
            // Test the same start again against its new third point.
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(i + 1));
        } else {
            ++i;
        }
    }
    return points;
}

float PathUtilities::PullLength(const PathSmoothingParameters& parameters, float spanLength) {
    // With strength 0.25 and a span of 2 the relative pull is 0.5, which a maximum of 0.3 cuts to
    // 0.3. The absolute pull ignores the span.
    float pull = parameters.PullStrength * (parameters.PullStrengthIsRelative ? spanLength : 1.0f);
    if (pull < 0.0f) return 0.0f;
    return pull > parameters.MaxAbsolutePullStrength ? parameters.MaxAbsolutePullStrength : pull;
}

Vec3 PathUtilities::DirectionOf(Vec3 span, float spanLength) {
    // A span of nearly zero, as when a path doubles back to the same point, would otherwise divide
    // by zero.
    return spanLength > kMinDirectionLength ? span / spanLength : Vec3(0.0f);
}

std::vector<Vec3> PathUtilities::SmoothPath(std::span<const Vec3> path, const PathSmoothingParameters& parameters,
                                            bool drawDebug) {
    const size_t count = path.size();
    // Without an inner point there is no corner to round.
    if (count < 3) return std::vector<Vec3>(path.begin(), path.end());

    std::vector<BezierCurveCubic> curves;
    curves.reserve(count - 1);
    for (size_t i = 0; i + 1 < count; ++i) {
        const Vec3 p = path[i];
        const Vec3 n = path[i + 1];
        const Vec3 b = i == 0 ? path[0] : path[i - 1];
        const bool lastSegment = i + 2 >= count;
        const Vec3 n2 = lastSegment ? n : path[i + 2];

        // The path leaves its first point without a pulled handle.
        Vec3 leaving = p;
        if (i != 0) {
            const Vec3 d = n - b;
            const float length = glm::length(d);
            leaving = p + DirectionOf(d, length) * PullLength(parameters, length);
        }
        // And reaches its last point without one.
        Vec3 arriving = n;
        // The span here is the one the next curve uses for its leaving handle: for points 0, 1, 2
        // both take point 2 minus point 0. The two handles are therefore equally long and
        // opposite, and the joint has no kink.
        if (!lastSegment) {
            const Vec3 e = n2 - p;
            const float length = glm::length(e);
            arriving = n - DirectionOf(e, length) * PullLength(parameters, length);
        }
        curves.push_back(BezierCurveCubic{p, leaving, arriving, n});
    }

    std::vector<Vec3> smoothed = GeneratePath(curves, parameters.Subdivisions);

    if (DebugDraw::HasSink()) {
        for (const BezierCurveCubic& curve : curves) {
            DebugDraw::Line(curve.P0, curve.P1, DebugDraw::Green);
            DebugDraw::Line(curve.P3, curve.P2, DebugDraw::Red);
        }
        // drawDebug governs only the line along the output; the handles are drawn whenever a sink
        // is present.
        if (drawDebug)
            for (size_t i = 0; i + 1 < smoothed.size(); ++i)
                DebugDraw::Line(smoothed[i], smoothed[i + 1], DebugDraw::Blue, kDebugLineDuration);
    }
    return smoothed;
}

std::vector<Vec3> PathUtilities::GeneratePath(std::span<const BezierCurveCubic> bezierCurves, int subdivisions) {
    std::vector<Vec3> points;
    // The check comes before the cast because a negative count would become a huge unsigned size.
    if (subdivisions > 0) points.reserve(bezierCurves.size() * static_cast<size_t>(subdivisions));
    for (const BezierCurveCubic& curve : bezierCurves) curve.AppendSegments(subdivisions, points);
    return points;
}

}  // namespace _LMR
