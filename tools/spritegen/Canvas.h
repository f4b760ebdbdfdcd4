#pragma once
// An RGBA picture that shapes are painted on with anti-aliased edges: each pixel's coverage is
// counted over a 4 x 4 grid of samples. Drawings are given in their own units; `unitsWide`
// drawing units span the picture's width.
#include <cstdint>
#include <vector>

#include "Geometry.h"
#include "Shape.h"

namespace spritegen {

// What a shape is filled with: one colour, or a blend between two colours along a line (linear)
// or out from a centre (radial).
struct Paint {
    enum class Kind { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    Color from, to;
    Vec2 start, end;  // linear: from at start, to at end. Radial: centre and a point on the rim.

    static Paint Solid(Color c) { return {Kind::Solid, c, c, {}, {}}; }
    static Paint Linear(Vec2 start, Color from, Vec2 end, Color to) { return {Kind::Linear, from, to, start, end}; }
    static Paint Radial(Vec2 centre, float radius, Color inner, Color outer) {
        return {Kind::Radial, inner, outer, centre, centre + Vec2{radius, 0.0f}};
    }
    Color At(Vec2 p) const;
};

class Canvas {
public:
    // `wraps`: the picture repeats, so a shape leaving one edge comes back in at the other.
    Canvas(int width, int height, float unitsWide, bool wraps = false);

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Drawing units down the picture's height.
    float UnitsHigh() const { return static_cast<float>(_height) / _pixelsPerUnit; }

    void Fill(const Shape& shape, const Paint& paint);
    void Fill(const Shape& shape, const Color& color) { Fill(shape, Paint::Solid(color)); }
    // Takes the shape out of what is already painted (amount 1 clears it completely).
    void Erase(const Shape& shape, float amount = 1.0f);

    // Straight-alpha 8-bit pixels, top row first. Fully transparent pixels take the colour of the
    // nearest painted ones (`bleed`), so that filtering at the edges does not darken them; without
    // bleeding they are white, for pictures that are tinted.
    std::vector<uint8_t> ToRgba8(bool bleed) const;

private:
    // Premultiplied colour per pixel.
    struct Pixel {
        float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    };
    template <typename Apply>
    void Cover(const Shape& shape, Apply apply);

    int _width, _height;
    float _pixelsPerUnit;
    bool _wraps;
    std::vector<Pixel> _pixels;
};

}  // namespace spritegen
