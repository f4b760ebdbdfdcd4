#pragma once
// Reading a screenshot: colours compared by their hue and strength rather than their brightness
// (the light and the shadows change brightness), and counts of pixels inside screen rectangles.
#include <functional>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace gamewindow {

// The colour with its brightness divided out (r + g + b = 1).
engine::Vec3 Chroma(const engine::Color& c);
float ChromaDistance(const engine::Color& a, const engine::Color& b);
// The pixel's hue is nearer `expected` than `other`.
bool IsNearerChroma(const engine::Color& pixel, const engine::Color& expected, const engine::Color& other);

// The share of the pixels inside a screen rectangle (lower-left origin, shrunk by `inset` of its
// size on every side) for which `test` holds.
float ShareOfPixels(const engine::RgbaImage& image, const engine::Rect& screen,
                    const std::function<bool(const engine::Color&)>& test, float inset = 0.0f);
// A test: within `tolerance` (RGB distance) of the colour.
std::function<bool(const engine::Color&)> Near(engine::Color colour, float tolerance = 0.12f);
// A test: a near-white pixel (text and icons are drawn white).
std::function<bool(const engine::Color&)> Whitish(float minimum = 0.85f);

// The contrast ratio of two colours as screen readers count it: (L1 + 0.05) / (L2 + 0.05) of
// their relative luminances, lighter over darker (1 to 21).
float ContrastRatio(const engine::Color& a, const engine::Color& b);

// Text as drawn: where its glyphs are (pixels within a small distance of the text's colour,
// inside `screen`), the colour most of the pixels around them show (the glyphs' background, the
// soft glyph edges left out), and the contrast between the two. ratio 0: no glyph found.
struct DrawnText {
    int glyphPixels = 0;
    engine::Rect glyphs{};
    engine::Color background{};
    float ratio = 0.0f;
};
DrawnText MeasureText(const engine::RgbaImage& image, const engine::Rect& screen, const engine::Color& text);

}  // namespace gamewindow
