#pragma once
// Draws nothing: gathers the frame like a real renderer and counts the draws it would issue
// (the sky, one per non-empty mesh batch, one for all the blob shadows, one for all
// the particles, one for all the world texts). UI is not counted: how it batches depends on the textures the GL
// renderer has.
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
public:
    void Render(Scene& scene, const Camera& camera) override;
    bool ReadPixels(RgbaImage& out) override;
    const RenderStats& LastFrameStats() const override { return _stats; }

    const DrawList& LastDrawList() const { return _drawList; }
    int FramesRendered() const { return _frames; }

private:
    DrawList _drawList;
    RenderStats _stats;
    int _frames = 0;
};

}  // namespace engine
