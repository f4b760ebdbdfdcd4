/*
 * Paints shapes, given as signed distances, into a float pixel buffer and converts that to 8-bit
 * RGBA. Fill and Erase both go through Cover, which finds the touched pixels and the share of each
 * that is covered, and hands them to a small blending function. Each call works on what earlier
 * calls left, so the order of drawing matters. Colours are held multiplied by alpha until ToRgba8
 * divides it out again and, when asked, spreads colour into the transparent pixels.
 */
#include "Canvas.h"

#include <cmath>

namespace spritegen {

namespace {
// Sixteen samples per edge pixel, so coverage there moves in steps of 1/16.
constexpr int kSamplesPerSide = 4;
}

Color Paint::At(Vec2 p) const {
    switch (kind) {
        case Kind::Solid:
            return from;
        case Kind::Linear: {
            const Vec2 axis = end - start;
            // Projects p onto the axis: 0 at start, 1 at end, held at the end colours beyond. The
            // floor avoids dividing by zero when both points coincide.
            const float t = Dot(p - start, axis) / std::max(Dot(axis, axis), 1e-6f);
            return Mix(from, to, std::clamp(t, 0.0f, 1.0f));
        }
        case Kind::Radial: {
            // Only the distance from start to end matters here: it is the radius at which the
            // colour reaches to.
            const float t = Length(p - start) / std::max(Length(end - start), 1e-6f);
            return Mix(from, to, std::clamp(t, 0.0f, 1.0f));
        }
    }
    return from;
}

// The width alone sets the scale for both axes: 200 pixels over 100 units gives 2 pixels per unit,
// also downwards.
Canvas::Canvas(int width, int height, float unitsWide, bool wraps)
    : _width(width),
      _height(height),
      _pixelsPerUnit(static_cast<float>(width) / unitsWide),
      _wraps(wraps),
      _pixels(static_cast<size_t>(width) * height) {}

// Calls apply(pixel, coverage, centre in drawing units) for every pixel the shape touches.
template <typename Apply>
void Canvas::Cover(const Shape& shape, Apply apply) {
    const Box b = shape.Bounds();
    if (b.Empty()) return;
    int x0 = static_cast<int>(std::floor(b.x0 * _pixelsPerUnit)) - 1;
    int y0 = static_cast<int>(std::floor(b.y0 * _pixelsPerUnit)) - 1;
    int x1 = static_cast<int>(std::ceil(b.x1 * _pixelsPerUnit)) + 1;
    int y1 = static_cast<int>(std::ceil(b.y1 * _pixelsPerUnit)) + 1;
    // A wrapping canvas keeps the pixels outside its edges, because they are folded back onto the
    // opposite side below.
    if (!_wraps) {
        x0 = std::max(x0, 0), y0 = std::max(y0, 0);
        x1 = std::min(x1, _width), y1 = std::min(y1, _height);
    }
    const float unit = 1.0f / _pixelsPerUnit;
    // Farther than this from the edge, a pixel is wholly in or out (with room for estimated
    // distances such as the ellipse's).
    const float sureDistance = 1.5f * unit;
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            const Vec2 centre{(static_cast<float>(px) + 0.5f) * unit, (static_cast<float>(py) + 0.5f) * unit};
            const float d = shape.Distance(centre);
            float coverage;
            if (d > sureDistance) continue;
            // A pixel's corner is about 0.71 pixel from its centre, so the limit of 1.5 leaves
            // roughly twice the room an exact distance needs.
            if (d < -sureDistance) {
                coverage = 1.0f;
            } else {
                int inside = 0;
                for (int sy = 0; sy < kSamplesPerSide; ++sy)
                    for (int sx = 0; sx < kSamplesPerSide; ++sx) {
                        const Vec2 s{
                            (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamplesPerSide) * unit,
                            (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamplesPerSide) * unit};
                        if (shape.Distance(s) < 0.0f) ++inside;
                    }
                if (inside == 0) continue;
                coverage = static_cast<float>(inside) / (kSamplesPerSide * kSamplesPerSide);
            }
            // The remainder of a negative number is negative or zero in C++, so the width is added
            // before a second remainder: at width 64, px -1 becomes 63. The centre passed on stays
            // unfolded, so a gradient runs on across the seam.
            const int wx = ((px % _width) + _width) % _width, wy = ((py % _height) + _height) % _height;
            apply(_pixels[static_cast<size_t>(wy) * _width + wx], coverage, centre);
        }
    }
}

void Canvas::Fill(const Shape& shape, const Paint& paint) {
    Cover(shape, [&](Pixel& px, float coverage, Vec2 at) {
        const Color c = paint.At(at);
        const float a = c.a * coverage;
        // The new colour is weighted by its alpha and laid over the old, which already carries its
        // own alpha and is only scaled by what shows through.
        px.r = c.r * a + px.r * (1.0f - a);
        px.g = c.g * a + px.g * (1.0f - a);
        px.b = c.b * a + px.b * (1.0f - a);
        px.a = a + px.a * (1.0f - a);
    });
}

void Canvas::Erase(const Shape& shape, float amount) {
    Cover(shape, [&](Pixel& px, float coverage, Vec2) {
        const float keep = 1.0f - amount * coverage;
        // All four channels shrink together, so the colour that remains keeps its hue.
        px.r *= keep, px.g *= keep, px.b *= keep, px.a *= keep;
    });
}

std::vector<uint8_t> Canvas::ToRgba8(bool bleed) const {
    const auto toByte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    const size_t count = _pixels.size();
    std::vector<uint8_t> out(count * 4);
    std::vector<bool> known(count, false);
    for (size_t i = 0; i < count; ++i) {
        const Pixel& p = _pixels[i];
        const uint8_t alpha = toByte(p.a);
        out[i * 4 + 3] = alpha;
        // Leaving here also avoids the division by a zero alpha below; white stands in until the
        // bleed replaces it.
        if (alpha == 0) {
            out[i * 4 + 0] = out[i * 4 + 1] = out[i * 4 + 2] = 255;
            continue;
        }
        out[i * 4 + 0] = toByte(p.r / p.a);
        out[i * 4 + 1] = toByte(p.g / p.a);
        out[i * 4 + 2] = toByte(p.b / p.a);
        known[i] = true;
    }
    if (!bleed) return out;

    // Grow the painted colours outwards a ring at a time into the transparent pixels.
    constexpr int kRings = 16;
    std::vector<size_t> ring;
    for (int pass = 0; pass < kRings; ++pass) {
        ring.clear();
        std::vector<int> sum;
        for (int y = 0; y < _height; ++y)
            for (int x = 0; x < _width; ++x) {
                const size_t i = static_cast<size_t>(y) * _width + x;
                if (known[i]) continue;
                int r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= _width || ny >= _height) continue;
                        const size_t j = static_cast<size_t>(ny) * _width + nx;
                        if (!known[j]) continue;
                        r += out[j * 4], g += out[j * 4 + 1], b += out[j * 4 + 2], ++n;
                    }
                if (n == 0) continue;
                ring.push_back(i);
                // The average of the known neighbours waits in sum, three values per entry of ring
                // and in the same order.
                sum.insert(sum.end(), {r / n, g / n, b / n});
            }
        if (ring.empty()) break;
        // Pixels become known only after the whole scan; otherwise colour would run along the scan
        // direction within one pass. Their alpha stays 0, so the visible picture does not change.
        for (size_t k = 0; k < ring.size(); ++k) {
            const size_t i = ring[k];
            for (int c = 0; c < 3; ++c) out[i * 4 + c] = static_cast<uint8_t>(sum[k * 3 + c]);
            known[i] = true;
        }
    }
    // Whatever is still unknown lies far from any paint: it takes the picture's average colour.
    long long r = 0, g = 0, b = 0, n = 0;
    // Alpha still marks the painted pixels, so the bled rings do not count towards the average.
    for (size_t i = 0; i < count; ++i)
        if (out[i * 4 + 3] > 0) r += out[i * 4], g += out[i * 4 + 1], b += out[i * 4 + 2], ++n;
    // With nothing painted there is no average, and the picture stays transparent white.
    if (n == 0) return out;
    for (size_t i = 0; i < count; ++i) {
        if (known[i]) continue;
        out[i * 4] = static_cast<uint8_t>(r / n), out[i * 4 + 1] = static_cast<uint8_t>(g / n);
        out[i * 4 + 2] = static_cast<uint8_t>(b / n);
    }
    return out;
}

}  // namespace spritegen
