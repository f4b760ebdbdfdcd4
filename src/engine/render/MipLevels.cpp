/*
 * Builds a picture's chain of smaller levels by averaging, each level made from the one before it.
 * Width and height must be at least 1.
 */
#include "engine/render/MipLevels.h"

#include <algorithm>

namespace engine {

MipLevel HalveRgba(const uint8_t* src, int width, int height) {
    MipLevel out;
    out.width = std::max(1, width / 2);
    out.height = std::max(1, height / 2);
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    auto at = [&](int x, int y, int c) {
        return static_cast<unsigned>(
            src[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 +
                static_cast<size_t>(c)]);
    };
    uint8_t* dst = out.rgba.data();
    for (int y = 0; y < out.height; ++y) {
        // The clamp matters for a side of one pixel, where both samples fall on index 0.
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < out.width; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            for (int c = 0; c < 4; ++c) {
                // Adding 2 before dividing by 4 rounds to nearest: 0, 0, 1, 1 gives 1.
                const unsigned sum = at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c);
                *dst++ = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

std::vector<MipLevel> MipLevelsBelow(const uint8_t* rgba, int width, int height) {
    std::vector<MipLevel> levels;
    const uint8_t* above = rgba;
    int w = width, h = height;
    // A 5x2 picture gives 2x1, then 1x1.
    while (w > 1 || h > 1) {
        levels.push_back(HalveRgba(above, w, h));
        // Points at the pixels, not the MipLevel: they stay put when the vector grows and moves
        // its elements.
        above = levels.back().rgba.data();
        w = levels.back().width;
        h = levels.back().height;
    }
    return levels;
}

}  // namespace engine
