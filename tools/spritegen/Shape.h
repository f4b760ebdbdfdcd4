#pragma once
// Shapes as signed distance functions: negative inside, positive outside, zero on the edge, in
// drawing units. Distances make outlines and rounded corners one call each (Grow), and combine
// by min/max. Every shape carries a box that holds all of it, so filling visits few pixels.
#include <functional>
#include <utility>
#include <vector>

#include "Geometry.h"

namespace spritegen {

class Shape {
public:
    using DistanceFn = std::function<float(Vec2)>;

    Shape(DistanceFn distance, Box bounds) : _distance(std::move(distance)), _bounds(bounds) {}

    float Distance(Vec2 p) const { return _distance(p); }
    const Box& Bounds() const { return _bounds; }

private:
    DistanceFn _distance;
    Box _bounds;
};

Shape Circle(Vec2 centre, float radius);
Shape Ellipse(Vec2 centre, Vec2 radii);
// An axis-aligned rectangle of half size `half` whose corners are rounded by `radius`.
Shape RoundedRect(Vec2 centre, Vec2 half, float radius);
// A thick line with round ends: every point within `radius` of the segment a-b.
Shape Capsule(Vec2 a, Vec2 b, float radius);
// A closed polygon (either winding); crossing edges count even-odd.
Shape Polygon(std::vector<Vec2> points);
// A polygon whose corners are rounded by `radius` while its edges stay where they are.
Shape RoundedPolygon(const std::vector<Vec2>& points, float radius);
// A band of `halfWidth` either side of the circle arc from `fromDegrees` clockwise to `toDegrees`
// (to > from), with round ends.
Shape Arc(Vec2 centre, float radius, float fromDegrees, float toDegrees, float halfWidth);
// A star of `points` tips; the first tip points at `rotationDegrees` (-90 = straight up). The
// corners are rounded by `roundness` without changing the star's size.
Shape Star(Vec2 centre, float outerRadius, float innerRadius, int points, float rotationDegrees = -90.0f,
           float roundness = 0.0f);
// A heart `width` wide, its centre roughly at the middle of its height.
Shape Heart(Vec2 centre, float width);
// Everything below the horizontal line y (or above it, when `below` is false).
Shape HalfPlane(float y, bool below);

Shape Union(const Shape& a, const Shape& b);
Shape Union(const std::vector<Shape>& shapes);
Shape Subtract(const Shape& from, const Shape& cut);
Shape Intersect(const Shape& a, const Shape& b);
// Fattened (d > 0) or thinned (d < 0) by d all round.
Shape Grow(const Shape& shape, float d);
// The ring of `width` just outside the shape's edge.
Shape Outline(const Shape& shape, float width);
Shape Rotated(const Shape& shape, Vec2 pivot, float degrees);
Shape Translated(const Shape& shape, Vec2 offset);
// Mirrored left to right about the vertical line x.
Shape MirroredX(const Shape& shape, float x);

}  // namespace spritegen
