#pragma once
// Draws a scene through a camera. The GL renderer (engine/platform) draws into the window; the
// null renderer (headless runs, tests) only counts what it would draw. Both gather the frame the
// same way (DrawList), so their draw counts agree.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Scene;
class Camera;

// Pixels, 8 bits per channel, RGBA, rows from the top of the picture down.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    bool Empty() const { return width <= 0 || height <= 0; }
    // (x, y) from the top-left corner.
    Color PixelAt(int x, int y) const;
};

struct RenderStats {
    int drawCalls = 0;      // GPU draws issued (a null renderer: the ones it would issue)
    int meshInstances = 0;  // mesh renderers drawn
    int shadowBlobs = 0;    // blob shadows drawn
    int particles = 0;      // particle billboards drawn
    int uiElements = 0;     // UI graphics drawn
    int worldTexts = 0;     // texts standing in the world drawn
};

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void Render(Scene& scene, const Camera& camera) = 0;
    // The last frame's picture. False (and out left empty) when there is none to read.
    virtual bool ReadPixels(RgbaImage& out) = 0;
    // Counts of the last Render.
    virtual const RenderStats& LastFrameStats() const = 0;
    int DrawCallCount() const { return LastFrameStats().drawCalls; }
};

}  // namespace engine
