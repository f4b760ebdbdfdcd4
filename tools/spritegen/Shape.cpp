/*
 * Each function here returns a Shape whose lambda computes a signed distance and whose box
 * encloses the result. The lambdas capture by value, so a combined shape keeps its own copies of
 * its operands and doesn't depend on their lifetime. Basic shapes measure directly from their
 * parameters, while combinators call their operands' Distance and adjust the point or the result.
 * Loops that build a box start from a default Box, which must therefore add nothing to a Union.
 */
#include "Shape.h"

#include <limits>

namespace spritegen {

namespace {

Box BoundsOf(const std::vector<Vec2>& points) {
    Box box;
    for (const Vec2& p : points) box = Union(box, Box{p.x, p.y, p.x, p.y});
    return box;
}

// Projects p onto the line and clamps t to 0..1, so that beyond either end the distance is to that
// end point. When a and b coincide t stays 0, which avoids dividing by zero and measures from a.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = p - a, ba = b - a;
    const float lengthSquared = Dot(ba, ba);
    const float t = lengthSquared > 0.0f ? std::clamp(Dot(pa, ba) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return Length(pa - ba * t);
}

// The polygon's corner points moved inwards so that growing them back by `d` rounds the corners
// and puts every edge back in place.
std::vector<Vec2> Inset(const std::vector<Vec2>& points, float d) {
    const size_t n = points.size();
    float area = 0.0f;
    for (size_t i = 0; i < n; ++i) area += Cross(points[i], points[(i + 1) % n]);
    const float inwards = area > 0.0f ? 1.0f : -1.0f;  // y down: positive area turns clockwise
    std::vector<Vec2> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 prev = points[(i + n - 1) % n], here = points[i], next = points[(i + 1) % n];
        const Vec2 e0 = (here - prev) / Length(here - prev), e1 = (next - here) / Length(next - here);
        // Inward normals of the two edges meeting here; the corner moves along their bisector.
        const Vec2 n0 = Vec2{-e0.y, e0.x} * inwards, n1 = Vec2{-e1.y, e1.x} * inwards;
        const Vec2 bisector = n0 + n1;
        // The cosine of the angle between the bisector and an edge normal. Dividing d by it moves
        // both edges in by exactly d: at a square's corner (10, 0) with d = 2, along is 0.707, the
        // step is 2.83 and the corner lands on (8, 2). Neighbouring points must differ, since each
        // edge is divided by its length.
        const float along = Dot(bisector / Length(bisector), n0);
        // The floor of 0.05 limits the move to 20 times d at needle-sharp corners, where it would
        // otherwise grow without bound.
        out.push_back(here + (bisector / Length(bisector)) * (d / std::max(along, 0.05f)));
    }
    return out;
}

}  // namespace

Shape Circle(Vec2 centre, float radius) {
    return Shape([=](Vec2 p) { return Length(p - centre) - radius; }, Box::Around(centre, {radius, radius}));
}

Shape Ellipse(Vec2 centre, Vec2 radii) {
    // A close estimate of the distance to an ellipse, exact on the axes; plenty for filling.
    return Shape(
        [=](Vec2 p) {
            const Vec2 q = p - centre;
            const float k0 = Length({q.x / radii.x, q.y / radii.y});
            const float k1 = Length({q.x / (radii.x * radii.x), q.y / (radii.y * radii.y)});
            // Only the exact centre gets here, where the formula below would be 0 / 0. Elsewhere,
            // with radii 14 and 8, a point 28 to the right has k0 = 2 and k1 = 1/7, giving 14.
            if (k1 <= 0.0f) return -std::min(radii.x, radii.y);
            return k0 * (k0 - 1.0f) / k1;
        },
        Box::Around(centre, radii));
}

Shape RoundedRect(Vec2 centre, Vec2 half, float radius) {
    // A radius larger than a half side is cut down to it: a half height of 62 with radius 64 gets
    // 62, making fully round ends.
    const float r = std::min({radius, half.x, half.y});
    return Shape(
        [=](Vec2 p) {
            // Measures from a core rectangle smaller by r, then takes r off again. With half size
            // (10, 4) and r = 2, a point 13 to the right gives q = (5, -2), so 5 + 0 - 2 = 3.
            // Inside the core the length is 0 and the larger, negative component counts.
            const Vec2 q = Abs(p - centre) - half + Vec2{r, r};
            return Length(Max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
        },
        Box::Around(centre, half));
}

Shape Capsule(Vec2 a, Vec2 b, float radius) {
    const Box bounds = Union(Box{a.x, a.y, a.x, a.y}, Box{b.x, b.y, b.x, b.y}).Grown(radius);
    return Shape([=](Vec2 p) { return SegmentDistance(p, a, b) - radius; }, bounds);
}

Shape Polygon(std::vector<Vec2> points) {
    // Must come before the lambda, whose capture moves the points away.
    const Box bounds = BoundsOf(points);
    return Shape(
        [points = std::move(points)](Vec2 p) {
            float nearest = std::numeric_limits<float>::max();
            bool inside = false;
            const size_t n = points.size();
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                const Vec2 a = points[j], b = points[i];
                nearest = std::min(nearest, SegmentDistance(p, a, b));
                // Each edge crossed by a ray running right from p flips the state. The strict
                // comparison counts a shared corner once and skips horizontal edges, so the
                // division never meets a zero height.
                if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y)) inside = !inside;
            }
            return inside ? -nearest : nearest;
        },
        bounds);
}

Shape RoundedPolygon(const std::vector<Vec2>& points, float radius) {
    if (radius <= 0.0f) return Polygon(points);
    return Grow(Polygon(Inset(points, radius)), radius);
}

Shape Arc(Vec2 centre, float radius, float fromDegrees, float toDegrees, float halfWidth) {
    const Vec2 start = OnCircle(centre, radius, fromDegrees), end = OnCircle(centre, radius, toDegrees);
    const float span = toDegrees - fromDegrees;
    return Shape(
        [=](Vec2 p) {
            const Vec2 q = p - centre;
            float angle = std::atan2(q.y, q.x) * 180.0f / kPi - fromDegrees;
            // fmod keeps the sign, so a negative remainder needs the extra turn to land in 0..360.
            // For an arc from -90 to 90, a point straight left has angle 270, past the span of
            // 180, and is measured from the nearer end.
            angle = std::fmod(angle, 360.0f);
            if (angle < 0.0f) angle += 360.0f;
            if (angle <= span) return std::fabs(Length(q) - radius) - halfWidth;
            return std::min(Length(p - start), Length(p - end)) - halfWidth;
        },
        Box::Around(centre, {radius + halfWidth, radius + halfWidth}));
}

Shape Star(Vec2 centre, float outerRadius, float innerRadius, int points, float rotationDegrees, float roundness) {
    std::vector<Vec2> corners;
    for (int i = 0; i < points * 2; ++i) {
        const float radius = i % 2 == 0 ? outerRadius : innerRadius;
        // Outer and inner corners alternate, so five tips make ten corners 36 degrees apart.
        corners.push_back(OnCircle(centre, radius, rotationDegrees + 180.0f * static_cast<float>(i) / points));
    }
    return RoundedPolygon(corners, roundness);
}

Shape Heart(Vec2 centre, float width) {
    // The classic heart curve, 32 units wide and about 29 high, centred on its middle.
    const float scale = width / 32.0f;
    std::vector<Vec2> points;
    constexpr int kSteps = 120;
    // Stops one step short of the full turn, because Polygon joins the last point to the first.
    for (int i = 0; i < kSteps; ++i) {
        const float t = 2.0f * kPi * static_cast<float>(i) / kSteps;
        const float x = 16.0f * std::pow(std::sin(t), 3.0f);
        const float y = -(13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t));
        points.push_back(centre + Vec2{x, y + 2.5f} * scale);
    }
    return Polygon(std::move(points));
}

Shape HalfPlane(float y, bool below) {
    constexpr float kFar = 1.0e4f;
    const Box bounds = below ? Box{-kFar, y, kFar, kFar} : Box{-kFar, -kFar, kFar, y};
    return Shape([=](Vec2 p) { return below ? y - p.y : p.y - y; }, bounds);
}

Shape Union(const Shape& a, const Shape& b) {
    return Shape([=](Vec2 p) { return std::min(a.Distance(p), b.Distance(p)); }, Union(a.Bounds(), b.Bounds()));
}

Shape Union(const std::vector<Shape>& shapes) {
    Box bounds;
    for (const Shape& s : shapes) bounds = Union(bounds, s.Bounds());
    return Shape(
        [=](Vec2 p) {
            float d = std::numeric_limits<float>::max();
            for (const Shape& s : shapes) d = std::min(d, s.Distance(p));
            return d;
        },
        bounds);
}

Shape Subtract(const Shape& from, const Shape& cut) {
    // Negating the cut's distance swaps its inside and outside. Removing material can't enlarge
    // the shape, so the first box still holds it.
    return Shape([=](Vec2 p) { return std::max(from.Distance(p), -cut.Distance(p)); }, from.Bounds());
}

Shape Intersect(const Shape& a, const Shape& b) {
    return Shape([=](Vec2 p) { return std::max(a.Distance(p), b.Distance(p)); }, Intersection(a.Bounds(), b.Bounds()));
}

Shape Grow(const Shape& shape, float d) {
    // A negative d leaves the box as it was, larger than needed but still enclosing the shape.
    return Shape([=](Vec2 p) { return shape.Distance(p) - d; }, shape.Bounds().Grown(std::max(d, 0.0f)));
}

Shape Outline(const Shape& shape, float width) { return Subtract(Grow(shape, width), shape); }

Shape Rotated(const Shape& shape, Vec2 pivot, float degrees) {
    const Box b = shape.Bounds();
    Box bounds;
    // Turning all four corners gives an upright box around the tilted one.
    for (Vec2 corner : {Vec2{b.x0, b.y0}, Vec2{b.x1, b.y0}, Vec2{b.x0, b.y1}, Vec2{b.x1, b.y1}}) {
        const Vec2 q = pivot + Rotate(corner - pivot, degrees);
        bounds = Union(bounds, Box{q.x, q.y, q.x, q.y});
    }
    // The shape itself stays put: the point is turned back by the opposite angle, which leaves
    // distances unchanged.
    return Shape([=](Vec2 p) { return shape.Distance(pivot + Rotate(p - pivot, -degrees)); }, bounds);
}

Shape Translated(const Shape& shape, Vec2 offset) {
    const Box b = shape.Bounds();
    return Shape([=](Vec2 p) { return shape.Distance(p - offset); },
                 Box{b.x0 + offset.x, b.y0 + offset.y, b.x1 + offset.x, b.y1 + offset.y});
}

Shape MirroredX(const Shape& shape, float x) {
    // Mirroring swaps left and right, so the new x0 comes from x1: about x = 50, a box from 10 to
    // 20 becomes 80 to 90.
    const Box b = shape.Bounds();
    return Shape(
        [=](Vec2 p) {
            return shape.Distance({2.0f * x - p.x, p.y});
        },
        Box{2.0f * x - b.x1, b.y0, 2.0f * x - b.x0, b.y1});
}

}  // namespace spritegen
