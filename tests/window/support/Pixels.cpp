#include "window/support/Pixels.h"

#include <algorithm>
#include <cmath>

#include "window/support/GameWindow.h"

using namespace engine;

namespace gamewindow {

Vec3 Chroma(const Color& c) {
    const float sum = std::max(1e-4f, c.r + c.g + c.b);
    return {c.r / sum, c.g / sum, c.b / sum};
}

float ChromaDistance(const Color& a, const Color& b) { return glm::length(Chroma(a) - Chroma(b)); }

bool IsNearerChroma(const Color& pixel, const Color& expected, const Color& other) {
    return ChromaDistance(pixel, expected) < ChromaDistance(pixel, other);
}

float ShareOfPixels(const RgbaImage& image, const Rect& screen, const std::function<bool(const Color&)>& test, float inset) {
    const float x0 = screen.x + screen.width * inset, x1 = screen.x + screen.width * (1.0f - inset);
    const float y0 = screen.y + screen.height * inset, y1 = screen.y + screen.height * (1.0f - inset);
    int total = 0, hits = 0;
    for (int y = static_cast<int>(std::ceil(y0)); y < static_cast<int>(y1); ++y)
        for (int x = static_cast<int>(std::ceil(x0)); x < static_cast<int>(x1); ++x) {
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

}  // namespace gamewindow
