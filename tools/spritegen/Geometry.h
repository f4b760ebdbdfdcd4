#pragma once
// Points, boxes and colours of the drawings. Drawings use a y-down coordinate space, like the
// pictures they become; angles are in degrees and grow clockwise on screen.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace spritegen {

constexpr float kPi = 3.14159265358979f;
inline float Radians(float degrees) { return degrees * kPi / 180.0f; }

struct Vec2 {
    float x = 0.0f, y = 0.0f;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
inline Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline float Length(Vec2 a) { return std::sqrt(Dot(a, a)); }
inline Vec2 Abs(Vec2 a) { return {std::fabs(a.x), std::fabs(a.y)}; }
inline Vec2 Max(Vec2 a, float m) { return {std::max(a.x, m), std::max(a.y, m)}; }
// The unit vector at an angle (0 = +x, 90 = down).
inline Vec2 Direction(float degrees) { return {std::cos(Radians(degrees)), std::sin(Radians(degrees))}; }
inline Vec2 Rotate(Vec2 p, float degrees) {
    const float c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}
// A point on the circle around `centre`.
inline Vec2 OnCircle(Vec2 centre, float radius, float degrees) { return centre + Direction(degrees) * radius; }

// An axis-aligned box; empty when x1 < x0.
struct Box {
    float x0 = 0.0f, y0 = 0.0f, x1 = -1.0f, y1 = -1.0f;

    bool Empty() const { return x1 < x0 || y1 < y0; }
    Box Grown(float d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
    static Box Around(Vec2 centre, Vec2 half) {
        return {centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y};
    }
};
inline Box Union(const Box& a, const Box& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
inline Box Intersection(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Straight (not premultiplied) colour, 0..1.
struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};
// "#RRGGBB" written as 0xRRGGBB.
inline Color Hex(uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}
inline Color Grey(float value, float alpha = 1.0f) { return {value, value, value, alpha}; }
inline Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace spritegen
