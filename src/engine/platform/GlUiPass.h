#pragma once
// Draws the scene's UI (images, raw images, text) in screen space, in UiDrawList order, with the
// canvas groups' alpha and the masks' clipping. Consecutive items that share a texture and a clip
// go out in one draw.
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/FontAtlas.h"
#include "engine/platform/GlApi.h"
#include "engine/platform/GlProgram.h"
#include "engine/platform/TextureStore.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Scene;
class Camera;
class DrawList;
class Image;
class RawImage;
class Text;
struct RenderStats;

class GlUiPass {
public:
    explicit GlUiPass(std::string fontPath);
    ~GlUiPass();
    bool Init(std::string& error);
    // Returns the number of draws issued.
    int Draw(const Scene& scene, Int2 screen, RenderStats& stats);
    // Texts standing in the world, all in one draw, depth tested against the scene (the caller
    // sets up depth and blending). Returns the number of draws issued.
    int DrawWorldText(const DrawList& list, const Camera& camera, RenderStats& stats);

    TextureStore& Textures() { return *_textures; }
    // Starts baking that font's atlas on a helper thread (the browser, without threads, bakes it
    // when first needed), so it is ready by the first text drawn.
    void SetFontPath(std::string path);

private:
    struct Run {
        GLuint texture = 0;
        bool clipped = false;
        Rect clip;
        int first = 0;
        int count = 0;  // vertices
    };

    void Begin(GLuint texture, const UiDrawItem& item);
    void AddVertex(Vec2 position, Vec2 uv, const Color& color);
    void AddQuad(Rect rect, Rect uv, const Color& color);
    void AddImage(const Image& image, const UiDrawItem& item);
    void AddRawImage(const RawImage& image, const UiDrawItem& item);
    void AddText(const Text& text, const UiDrawItem& item);
    void AddRadialFill(const Image& image, Rect rect, Rect uv, const Color& color);
    bool EnsureFont();

    GlProgram _program, _worldTextProgram;
    GLuint _vao = 0, _buffer = 0;
    GLuint _worldTextVao = 0, _worldTextBuffer = 0;
    std::vector<float> _worldTextVertices;
    std::unique_ptr<TextureStore> _textures;
    UiDrawList _list;
    std::vector<float> _vertices;
    std::vector<Run> _runs;

    // What a helper thread makes of a font file: the atlas and its pixels as the texture wants them.
    struct BakedFont {
        FontAtlas atlas;
        std::vector<unsigned char> rgba;
        bool baked = false;
        std::string error;  // why not
    };
    static BakedFont Bake(const std::string& path);

    std::string _fontPath;
    std::future<BakedFont> _fontBake;
    FontAtlas _font;
    GLuint _fontTexture = 0;
    bool _fontFailed = false;
    std::vector<FontAtlas::Line> _lines;  // reused by every text of every frame
};

}  // namespace engine
