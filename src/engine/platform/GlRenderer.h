#pragma once
// The OpenGL 3.3 core renderer (GLES 3 compatible shaders). A frame, in order:
//   sky gradient; opaque meshes, one instanced draw per mesh kind; blob shadows, one instanced draw;
//   see-through meshes, one instanced draw per kind; particles, one instanced draw; texts in the
//   world, one draw; the UI in
//   screen space, one draw per run of items sharing a texture and clip.
// So the draw count does not grow with the board. A frame to be read back (screenshots, tests) is
// drawn into an off-screen target, which ReadPixels reads even from a hidden or covered window,
// and copied to the window; a frame only to be shown is drawn straight into the window, as in a
// browser always: the copy costs as much as a small frame, and its first one, with a software GL,
// waits tens of milliseconds for the copy's shaders. The caller swaps the window's buffers.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshKind.h"
#include "engine/render/Renderer.h"

namespace engine {

class Window;
class GlProgram;
class GlUiPass;
class TextureStore;

class GlRenderer : public Renderer {
public:
    enum class Target { Window, OffScreen };
    // Needs the window's GL context current. Null with the reason in `error` when a shader fails.
    // A browser draws into its canvas whatever the target.
    static std::unique_ptr<GlRenderer> Create(Window& window, std::string& error, Target target = Target::OffScreen);
    ~GlRenderer() override;

    void Render(Scene& scene, const Camera& camera) override;
    bool ReadPixels(RgbaImage& out) override;
    const RenderStats& LastFrameStats() const override { return _stats; }

    // Named pictures for UI images and raw images.
    TextureStore& Textures();
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The font UI text is drawn with (kDefaultFontPath unless told otherwise).
    void SetFontPath(std::string path);

private:
    struct GpuMesh {
        unsigned vao = 0, vertices = 0, indices = 0;
        int indexCount = 0;
    };
    struct BatchRange {
        int first = 0, count = 0;
    };

    explicit GlRenderer(Window& window);
    bool Init(std::string& error);
    void BuildMesh(MeshKind kind);
    void EnsureTarget(Int2 size);
    void UploadInstances();
    void DrawSky();
    void DrawMeshes(const Camera& camera, bool transparent);
    void DrawShadows(const Camera& camera);
    void DrawParticles(const Camera& camera);
    void PresentToWindow();

    Window& _window;
    std::unique_ptr<GlProgram> _meshProgram, _skyProgram, _shadowProgram, _particleProgram;
    std::array<GpuMesh, kMeshKindCount> _meshes{};
    unsigned _instanceBuffer = 0;
    unsigned _emptyVao = 0;
    unsigned _quadCorners = 0;  // four corners for shadows and particles
    unsigned _shadowVao = 0, _shadowBuffer = 0;
    unsigned _particleVao = 0, _particleBuffer = 0;
    unsigned _framebuffer = 0, _colorTexture = 0, _depthBuffer = 0;
    Int2 _targetSize{0, 0};
    bool _drawsIntoWindow = false;

    DrawList _drawList;
    std::vector<float> _instanceData;  // kept between frames
    std::vector<float> _shadowData;
    std::vector<float> _particleData;
    std::array<BatchRange, kMeshKindCount * 2> _ranges{};
    std::unique_ptr<GlUiPass> _ui;
    RenderStats _stats;
};

}  // namespace engine
