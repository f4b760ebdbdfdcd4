/*
 * Measures colours in a picture of the window, so that tests can set limits on what is drawn. A
 * screen rectangle is turned into whole pixels, read through GameWindow::PixelAt, so rectangles
 * and the returned glyph box both count from the lower-left corner. ShareOfPixels takes its
 * question as a function, and Near and Whitish build such functions. MeasureText goes over the
 * picture twice, first for the glyphs and then for the colour around them, and hands both colours
 * to ContrastRatio. Nothing is kept between calls.
 */
#include "window/support/Pixels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "window/support/GameWindow.h"

using namespace engine;

namespace gamewindow {

// The floor under the sum keeps black from dividing by zero; it comes out as (0, 0, 0). Otherwise
// (0.8, 0.4, 0.4) and the half as bright (0.4, 0.2, 0.2) both give (0.5, 0.25, 0.25).
Vec3 Chroma(const Color& c) {
    const float sum = std::max(1e-4f, c.r + c.g + c.b);
    return {c.r / sum, c.g / sum, c.b / sum};
}

float ChromaDistance(const Color& a, const Color& b) { return glm::length(Chroma(a) - Chroma(b)); }

bool IsNearerChroma(const Color& pixel, const Color& expected, const Color& other) {
    return ChromaDistance(pixel, expected) < ChromaDistance(pixel, other);
}

float ShareOfPixels(const RgbaImage& image, const Rect& screen, const std::function<bool(const Color&)>& test,
                    float inset) {
    const float x0 = screen.x + screen.width * inset, x1 = screen.x + screen.width * (1.0f - inset);
    const float y0 = screen.y + screen.height * inset, y1 = screen.y + screen.height * (1.0f - inset);
    int total = 0, hits = 0;
    // Rounding up at the start and down at the end keeps to pixels wholly inside: 2.3 to 5.7
    // visits 3 and 4.
    for (int y = static_cast<int>(std::ceil(y0)); y < static_cast<int>(y1); ++y)
        for (int x = static_cast<int>(std::ceil(x0)); x < static_cast<int>(x1); ++x) {
            // Pixels off the picture are left out of the total too, so a rectangle half outside is
            // judged by its visible half.
            if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
            ++total;
            hits += test(GameWindow::PixelAt(image, {static_cast<float>(x), static_cast<float>(y)})) ? 1 : 0;
        }
    return total == 0 ? 0.0f : static_cast<float>(hits) / static_cast<float>(total);
}

std::function<bool(const Color&)> Near(Color colour, float tolerance) {
    return [colour, tolerance](const Color& c) { return Distance(c, colour) <= tolerance; };
}

std::function<bool(const Color&)> Whitish(float minimum) {
    return [minimum](const Color& c) { return c.r >= minimum && c.g >= minimum && c.b >= minimum; };
}

namespace {
float Linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}
float RelativeLuminance(const Color& c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}
}  // namespace

float ContrastRatio(const Color& a, const Color& b) {
    const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

DrawnText MeasureText(const RgbaImage& image, const Rect& screen, const Color& text) {
    constexpr float kGlyph = 0.12f;  // a glyph's own pixels
    constexpr float kEdge = 0.45f;   // nearer than this: a glyph's soft edge, neither text nor background
    DrawnText out;
    const int x0 = std::max(0, static_cast<int>(std::floor(screen.x))),
              y0 = std::max(0, static_cast<int>(std::floor(screen.y)));
    const int x1 = std::min(image.width, static_cast<int>(std::ceil(screen.x + screen.width)));
    const int y1 = std::min(image.height, static_cast<int>(std::ceil(screen.y + screen.height)));
    // The box starts inside out, so the first glyph pixel sets all four sides.
    int gx0 = x1, gy0 = y1, gx1 = x0 - 1, gy1 = y0 - 1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (Distance(GameWindow::PixelAt(image, {static_cast<float>(x), static_cast<float>(y)}), text) <= kGlyph) {
                ++out.glyphPixels;
                gx0 = std::min(gx0, x), gy0 = std::min(gy0, y), gx1 = std::max(gx1, x), gy1 = std::max(gy1, y);
            }
    if (out.glyphPixels == 0) return out;
    // Around the glyphs, a few pixels more: the colours there in bins of 1/8 per channel.
    constexpr int kAround = 3, kBins = 8;
    gx0 = std::max(0, gx0 - kAround), gy0 = std::max(0, gy0 - kAround);
    gx1 = std::min(image.width - 1, gx1 + kAround), gy1 = std::min(image.height - 1, gy1 + kAround);
    out.glyphs = Rect{static_cast<float>(gx0), static_cast<float>(gy0), static_cast<float>(gx1 - gx0 + 1),
                      static_cast<float>(gy1 - gy0 + 1)};
    std::vector<int> count(kBins * kBins * kBins, 0);
    std::vector<Color> sum(count.size(), Color(0.0f, 0.0f, 0.0f, 0.0f));
    for (int y = gy0; y <= gy1; ++y)
        for (int x = gx0; x <= gx1; ++x) {
            const Color c = GameWindow::PixelAt(image, {static_cast<float>(x), static_cast<float>(y)});
            if (Distance(c, text) <= kEdge) continue;
            // (0.5, 0.25, 1.0) falls in bins 4, 2 and 7, index (4 * 8 + 2) * 8 + 7 = 279. The
            // clamp brings 1.0, which would be bin 8, back to 7.
            auto bin = [](float v) { return std::clamp(static_cast<int>(v * kBins), 0, kBins - 1); };
            const size_t i = static_cast<size_t>((bin(c.r) * kBins + bin(c.g)) * kBins + bin(c.b));
            ++count[i];
            sum[i] = Color(sum[i].r + c.r, sum[i].g + c.g, sum[i].b + c.b, sum[i].a + 1.0f);
        }
    const size_t mode = static_cast<size_t>(std::max_element(count.begin(), count.end()) - count.begin());
    if (count[mode] == 0) {
        // Nothing but text and its edges around the glyphs: the text is drawn on its own colour.
        out.background = text;
        out.ratio = 1.0f;
        return out;
    }
    const float n = static_cast<float>(count[mode]);
    // The mean of the fullest bin, not of all pixels, so a second colour near the text does not
    // tint the background.
    out.background = Color(sum[mode].r / n, sum[mode].g / n, sum[mode].b / n, 1.0f);
    out.ratio = ContrastRatio(text, out.background);
    return out;
}

}  // namespace gamewindow
