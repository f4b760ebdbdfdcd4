/*
 * Builds a piecewise curve from waypoints and turns a fraction of its length into a point on it.
 * The constructor lays out the points and sizes the length table, SetStart fills in the first
 * point and measures, and Evaluate searches that table. SetStart must therefore come before
 * Evaluate, and again whenever the start moves, since the table holds lengths for the last start
 * given.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>

#include <glm/gtx/spline.hpp>

#include "engine/core/Log.h"

namespace engine {

TweenPath::TweenPath(PathType type, std::span<const Vec3> waypoints, int resolution)
    : _type(type), _resolution(resolution < 1 ? 1 : resolution) {
    if (type == PathType::CubicBezier) {
        if (waypoints.size() % 3 != 0)
            Log::Error(
                "Tween path: a cubic Bezier path needs three points per segment (waypoint, two control points).");
        // Integer division drops the incomplete segment: 7 waypoints give 2 segments, and the
        // seventh is not stored.
        _segments = static_cast<int>(waypoints.size() / 3);
        _points.reserve(static_cast<size_t>(_segments) * 3 + 1);
        // Placeholder that SetStart overwrites; it keeps index 0 reserved for the start.
        _points.push_back(Vec3(0.0f));
        for (int s = 0; s < _segments; ++s) {
            const size_t i = static_cast<size_t>(s) * 3;
            _points.push_back(waypoints[i + 1]);  // leaving the previous point
            _points.push_back(waypoints[i + 2]);  // arriving at the waypoint
            _points.push_back(waypoints[i]);      // the waypoint
        }
    } else {
        _segments = static_cast<int>(waypoints.size());
        _points.reserve(waypoints.size() + 1);
        _points.push_back(Vec3(0.0f));
        _points.insert(_points.end(), waypoints.begin(), waypoints.end());
    }
    // One entry per sample plus the start: 2 segments at resolution 10 need 21. Sized here so that
    // SetStart only writes.
    _cumulative.assign(static_cast<size_t>(_segments) * static_cast<size_t>(_resolution) + 1, 0.0f);
}

Vec3 TweenPath::StartPoint() const { return _points.empty() ? Vec3(0.0f) : _points.front(); }
Vec3 TweenPath::EndPoint() const { return _points.empty() ? Vec3(0.0f) : _points.back(); }

Vec3 TweenPath::CatmullRomPoint(int index) const {
    const int last = static_cast<int>(_points.size()) - 1;
    // Mirrors the neighbour through the end point: with points at 0 and 4, index -1 gives -4. This
    // needs two points, which holds because SegmentPoint returns early when there are no segments.
    if (index < 0) return _points[0] * 2.0f - _points[1];
    if (index > last) return _points[static_cast<size_t>(last)] * 2.0f - _points[static_cast<size_t>(last - 1)];
    return _points[static_cast<size_t>(index)];
}

Vec3 TweenPath::SegmentPoint(int segment, float u) const {
    if (_segments == 0) return StartPoint();
    segment = std::clamp(segment, 0, _segments - 1);
    u = Clamp01(u);
    switch (_type) {
        case PathType::CubicBezier: {
            // Neighbouring segments share a point, so the stride is 3 and p3 of one segment is p0
            // of the next.
            const size_t i = static_cast<size_t>(segment) * 3;
            const Vec3& p0 = _points[i];
            const Vec3& p1 = _points[i + 1];
            const Vec3& p2 = _points[i + 2];
            const Vec3& p3 = _points[i + 3];
            const float v = 1.0f - u;
            return v * v * v * p0 + 3.0f * v * v * u * p1 + 3.0f * v * u * u * p2 + u * u * u * p3;
        }
        case PathType::CatmullRom: {
            // The curve runs between the two middle points; the outer two only shape its tangents.
            return glm::catmullRom(CatmullRomPoint(segment - 1), CatmullRomPoint(segment), CatmullRomPoint(segment + 1),
                                   CatmullRomPoint(segment + 2), u);
        }
        case PathType::Linear: {
            const Vec3& a = _points[static_cast<size_t>(segment)];
            const Vec3& b = _points[static_cast<size_t>(segment) + 1];
            return a + (b - a) * u;
        }
    }
    return StartPoint();
}

void TweenPath::SetStart(Vec3 start) {
    if (_points.empty()) return;
    _points[0] = start;
    Vec3 previous = start;
    // Summed in double so that many short pieces do not pile up float rounding.
    double length = 0.0;
    size_t k = 1;
    for (int s = 0; s < _segments; ++s)
        for (int r = 1; r <= _resolution; ++r) {
            // The last r gives u of exactly 1, so each segment's final sample falls on its end.
            const Vec3 p = SegmentPoint(s, static_cast<float>(r) / static_cast<float>(_resolution));
            length += glm::length(p - previous);
            _cumulative[k++] = static_cast<float>(length);
            previous = p;
        }
}

Vec3 TweenPath::Evaluate(float fraction) const {
    if (_segments == 0 || fraction <= 0.0f) return StartPoint();
    if (fraction >= 1.0f) return EndPoint();
    const float total = Length();
    const int pieces = _segments * _resolution;
    // All samples coincide, or SetStart has not measured yet; there is no length to divide up.
    if (total <= 1e-7f) return SegmentPoint(0, 0.0f);
    const float d = fraction * total;
    // First sample at or beyond d; the piece ends there.
    auto it = std::lower_bound(_cumulative.begin() + 1, _cumulative.end(), d);
    // The search yields the piece's end sample, so one less is its start. With samples 0, 2, 4, 7,
    // 10 at resolution 2, fraction 0.55 gives d = 5.5, piece 2, w = 0.5, then segment 1 at u =
    // 0.25.
    int piece = static_cast<int>(it - _cumulative.begin()) - 1;
    piece = std::clamp(piece, 0, pieces - 1);
    const float a = _cumulative[static_cast<size_t>(piece)];
    const float b = _cumulative[static_cast<size_t>(piece) + 1];
    // The test avoids dividing by zero on a piece without length.
    const float w = b > a ? (d - a) / (b - a) : 0.0f;
    const int segment = piece / _resolution;
    const float u = (static_cast<float>(piece % _resolution) + w) / static_cast<float>(_resolution);
    return SegmentPoint(segment, u);
}

void TweenPath::SamplePoints(std::vector<Vec3>& out) const {
    out.clear();
    // Added once here; the loops start at r = 1 so that points shared by two segments are not
    // repeated.
    out.push_back(StartPoint());
    for (int s = 0; s < _segments; ++s)
        for (int r = 1; r <= _resolution; ++r)
            out.push_back(SegmentPoint(s, static_cast<float>(r) / static_cast<float>(_resolution)));
}

}  // namespace engine
