/*
 * Turns one pixel's bytes into a colour from 0 to 1, with the clear colour for positions outside
 * the picture.
 */
#include "engine/render/Renderer.h"

namespace engine {

Color RgbaImage::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace engine
