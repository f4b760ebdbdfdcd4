/*
 * Gathers each frame and fills in its statistics without drawing.
 */
#include "engine/render/NullRenderer.h"

#include "engine/render/RenderSettings.h"

namespace engine {

void NullRenderer::Render(Scene& scene, const Camera& /*camera*/) {
    _drawList.Gather(scene, RenderSettings::Current());
    _stats = {};
    _stats.meshInstances = _drawList.InstanceCount();
    _stats.shadowBlobs = static_cast<int>(_drawList.Shadows().size());
    _stats.particles = static_cast<int>(_drawList.Particles().size());
    _stats.worldTexts = static_cast<int>(_drawList.Texts().size());
    // The leading 1 is the sky: three filled mesh batches with shadows and texts but no particles
    // give 1 + 3 + 1 + 0 + 1 = 6.
    _stats.drawCalls = 1 + _drawList.NonEmptyBatchCount() + (_stats.shadowBlobs > 0 ? 1 : 0) +
                       (_drawList.Particles().empty() ? 0 : 1) + (_drawList.Texts().empty() ? 0 : 1);
    ++_frames;
}

// There is no picture to read, so out is emptied and the result is false.
bool NullRenderer::ReadPixels(RgbaImage& out) {
    out = {};
    return false;
}

}  // namespace engine
