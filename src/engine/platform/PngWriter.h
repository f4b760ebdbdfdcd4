#pragma once
// Screenshots: an RgbaImage written as a PNG file (stb_image_write).
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

// False with a one-line reason in `error` (empty picture, folder missing, disk full...).
bool WritePng(const RgbaImage& image, const std::string& path, std::string& error);

// The renderer's last frame written to path.
bool SaveScreenshot(Renderer& renderer, const std::string& path, std::string& error);

}  // namespace engine
