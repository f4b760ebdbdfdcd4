/*
 * Saves a picture, or the frame read back from a renderer, as a PNG with four bytes per pixel.
 */
#include "engine/platform/PngWriter.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <fmt/format.h>
#include <stb/stb_image_write.h>

namespace engine {

bool WritePng(const RgbaImage& image, const std::string& path, std::string& error) {
    // The writer trusts the width and height it is given, so a short buffer would be read past its
    // end. A 2 by 2 picture needs 16 bytes; the cast makes the product a size_t, out of int's
    // range limits.
    if (image.Empty() || image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4) {
        error = fmt::format("Cannot write {}: no picture to save", path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
        error = fmt::format("Cannot write the screenshot {}", path);
        return false;
    }
    return true;
}

bool SaveScreenshot(Renderer& renderer, const std::string& path, std::string& error) {
    RgbaImage image;
    if (!renderer.ReadPixels(image)) {
        error = fmt::format("Cannot write {}: the renderer has no picture to save", path);
        return false;
    }
    return WritePng(image, path, error);
}

}  // namespace engine
