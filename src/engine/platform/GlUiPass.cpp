/*
 * Turns the scene's UI items, and texts placed in the world, into triangles and draws them with
 * two small GL programs. Draw rebuilds its vertex list on each call: the Add methods append
 * triangles, while Begin groups them into runs that share a texture and clip, drawn in list order
 * so later items cover earlier ones. Text on both paths uses one font atlas, baked by a future and
 * uploaded by EnsureFont on the GL thread when first needed. Init must succeed before either draw
 * method is called. Depth test and face culling stay as the caller set them.
 */
#include "engine/platform/GlUiPass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <system_error>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/GlShaders.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// Must match the attribute layout in Init and the values AddVertex appends: 2 + 2 + 4 floats.
constexpr int kVertexFloats = 8;  // position, uv, colour
// Glyphs are baked once at this height and scaled to each text's size, so much larger text is
// magnified and looks softer.
constexpr float kBakedFontPixels = 64.0f;

}  // namespace

// Stores the path without starting a bake; EnsureFont starts it if SetFontPath has not been called
// by then.
GlUiPass::GlUiPass(std::string fontPath) : _fontPath(std::move(fontPath)) {}

// Needs the GL context still current. GL ignores the name 0 in these calls, so objects that were
// never generated, such as an unused font texture, need no test.
GlUiPass::~GlUiPass() {
    glDeleteVertexArrays(1, &_vao);
    glDeleteBuffers(1, &_buffer);
    glDeleteTextures(1, &_fontTexture);
    glDeleteVertexArrays(1, &_worldTextVao);
    glDeleteBuffers(1, &_worldTextBuffer);
}

// On failure it stops at the first program that does not build, with the reason in `error`, and
// _textures is not yet created. The font is not touched here, so a missing font does not make Init
// fail.
bool GlUiPass::Init(std::string& error) {
    if (!_program.Build("ui", glsl::kUiVertex, glsl::kUiFragment, error)) return false;
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_buffer);
    glBindVertexArray(_vao);
    // glVertexAttribPointer records the buffer bound at the time of the call in the vertex array.
    // The buffer must therefore be bound first; at draw time binding the vertex array is enough.
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    const GLsizei stride = kVertexFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
    glBindVertexArray(0);

    if (!_worldTextProgram.Build("world text", glsl::kWorldTextVertex, glsl::kWorldTextFragment, error)) return false;
    glGenVertexArrays(1, &_worldTextVao);
    glGenBuffers(1, &_worldTextBuffer);
    glBindVertexArray(_worldTextVao);
    glBindBuffer(GL_ARRAY_BUFFER, _worldTextBuffer);
    // Nine floats a vertex, 36 bytes: position at byte 0, uv at 12, colour at 20. DrawWorldText
    // divides by the same 9 to count vertices.
    const GLsizei worldStride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, worldStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, worldStride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, worldStride, reinterpret_cast<const void*>(5 * sizeof(float)));
    glBindVertexArray(0);

    _textures = std::make_unique<TextureStore>();
    return true;
}

// Drops the current atlas and starts baking the new one. Clearing _fontFailed lets a new path be
// tried after a bad one. The texture name is kept, and EnsureFont refills it.
void GlUiPass::SetFontPath(std::string path) {
    _fontPath = std::move(path);
    _fontFailed = false;
    _font = FontAtlas{};
#ifdef __EMSCRIPTEN__
    // Deferred work runs inside get(), so here the bake happens on the drawing thread the first
    // time text is needed.
    constexpr auto kWhen = std::launch::deferred;
#else
    constexpr auto kWhen = std::launch::async;
#endif
    try {
        // std::async copies the path, so a later change of _fontPath cannot disturb a running
        // bake. Replacing a future whose async bake is still running waits for that bake to end,
        // so two quick calls can block here.
        _fontBake = std::async(kWhen, Bake, _fontPath);
    } catch (const std::system_error&) {  // no thread to be had: bake it when first needed
        _fontBake = std::async(std::launch::deferred, Bake, _fontPath);
    }
}

// May run on a worker thread, where no GL context is current, so it only prepares pixels in memory
// and leaves the upload to EnsureFont. Failure is carried back in the result rather than logged
// here.
GlUiPass::BakedFont GlUiPass::Bake(const std::string& path) {
    BakedFont baked;
    baked.baked = baked.atlas.Load(path, kBakedFontPixels, baked.error);
    if (!baked.baked) return baked;
    // Coverage becomes alpha over white, so the vertex colour tints the glyphs. Uploaded as RGBA:
    // WebGL2 has no texture swizzle to widen a one-channel texture that way.
    const std::vector<unsigned char>& coverage = baked.atlas.Pixels();
    baked.rgba.assign(coverage.size() * 4, 255);
    // Only the alpha byte is replaced: coverage 128 becomes 255, 255, 255, 128.
    for (size_t i = 0; i < coverage.size(); ++i) baked.rgba[i * 4 + 3] = coverage[i];
    return baked;
}

// Returns true once the atlas is loaded and its texture filled. The first call after a font change
// may wait in get() for the bake to finish.
bool GlUiPass::EnsureFont() {
    if (_font.Loaded()) return true;
    if (_fontFailed) return false;
    if (!_fontBake.valid()) SetFontPath(_fontPath);  // the font set at construction, baked on first use
    BakedFont baked = _fontBake.get();
    if (!baked.baked) {
        // get() has used up the future, so without this flag the next text would start the same
        // bake again and log the same error each time.
        _fontFailed = true;
        Log::Error(baked.error + " (UI text is not drawn)");
        return false;
    }
    _font = std::move(baked.atlas);
    if (!_fontTexture) glGenTextures(1, &_fontTexture);
    glBindTexture(GL_TEXTURE_2D, _fontTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _font.Width(), _font.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 baked.rgba.data());
    // There are no mipmaps, and GL's default minifying filter needs them: without this line the
    // texture would be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

// Must come before the vertices of an item, since AddVertex counts into the last run. A run goes
// on while texture and clip stay the same; two unclipped items match whatever their clip
// rectangles hold.
void GlUiPass::Begin(GLuint texture, const UiDrawItem& item) {
    const int vertexCount = static_cast<int>(_vertices.size() / kVertexFloats);
    if (!_runs.empty()) {
        Run& last = _runs.back();
        const bool sameClip = last.clipped == item.clipped && (!item.clipped || last.clip == item.clipRect);
        if (last.texture == texture && sameClip) return;
        // An item may open a run and then add nothing, such as an image filled to zero or a text
        // of spaces. Its run is taken over instead of leaving an empty one behind.
        if (last.count == 0) {
            last = {texture, item.clipped, item.clipRect, vertexCount, 0};
            return;
        }
    }
    _runs.push_back({texture, item.clipped, item.clipRect, vertexCount, 0});
}

void GlUiPass::AddVertex(Vec2 position, Vec2 uv, const Color& color) {
    _vertices.insert(_vertices.end(), {position.x, position.y, uv.x, uv.y, color.r, color.g, color.b, color.a});
    ++_runs.back().count;
}

// uv: texture coordinates at the lower-left corner, and the change to the upper-right one.
void GlUiPass::AddQuad(Rect r, Rect uv, const Color& color) {
    // Two triangles meet on the p0 to p1 diagonal. A negative uv size flips the picture: {0, 1, 1,
    // -1} gives v = 1 at the bottom and v = 0 at the top.
    const Vec2 p0{r.x, r.y}, p1{r.x + r.width, r.y + r.height};
    const Vec2 t0{uv.x, uv.y}, t1{uv.x + uv.width, uv.y + uv.height};
    AddVertex(p0, t0, color);
    AddVertex({p1.x, p0.y}, {t1.x, t0.y}, color);
    AddVertex(p1, t1, color);
    AddVertex(p0, t0, color);
    AddVertex(p1, t1, color);
    AddVertex({p0.x, p1.y}, {t0.x, t1.y}, color);
}

void GlUiPass::AddImage(const Image& image, const UiDrawItem& item) {
    const GlTexture* texture = image.GetSprite().IsSet() ? _textures->Find(image.GetSprite().name) : nullptr;
    // With no sprite set, or a name that is not found, the item becomes a solid box in the image's
    // colour.
    Begin(texture ? texture->id : _textures->White().id, item);
    Color color = image.GetColor();
    // The item's alpha replaces the colour's own; it is not multiplied with it.
    color.a = item.alpha;
    Rect rect = item.screenRect;
    // Shrinks the rectangle to the picture's shape and centres it. A 200x100 picture in a 300x100
    // box becomes 200 wide, moved right by 50; in a 100x100 box it becomes 50 high, moved up by
    // 25. This comes before the fill, so the fill cuts the fitted picture.
    if (texture && image.PreserveAspect() && texture->height > 0 && rect.height > 0) {
        float aspect = static_cast<float>(texture->width) / static_cast<float>(texture->height);
        if (rect.width / rect.height > aspect) {
            float w = rect.height * aspect;
            rect.x += (rect.width - w) * 0.5f;
            rect.width = w;
        } else {
            float h = rect.width / aspect;
            rect.y += (rect.height - h) * 0.5f;
            rect.height = h;
        }
    }
    Rect uv{0.0f, 1.0f, 1.0f, -1.0f};  // pictures are stored top row first
    if (image.GetImageType() == ImageType::Filled) {
        const float fill = image.FillAmount();
        if (fill <= 0.0f) return;
        const bool fromEnd = image.GetFillOrigin() == 1;
        switch (image.GetFillMethod()) {
            case FillMethod::Horizontal:
                // Rectangle and uv are cut by the same share, so the picture is uncovered, not
                // squeezed. Width 200 filled to 0.25 from the end: x moves by 150, uv.x becomes
                // 0.75, and 50 pixels show the last quarter.
                if (fromEnd) {
                    rect.x += rect.width * (1.0f - fill);
                    uv.x += 1.0f - fill;
                }
                rect.width *= fill;
                uv.width *= fill;
                break;
            case FillMethod::Vertical:
                if (fromEnd) {
                    rect.y += rect.height * (1.0f - fill);
                    // Subtracted because v runs downwards here: at 0.25 from the top, uv.y goes
                    // from 1 to 0.25 and the height to -0.25, which ends at v = 0, the picture's
                    // top row.
                    uv.y -= 1.0f - fill;
                }
                rect.height *= fill;
                uv.height *= fill;
                break;
            case FillMethod::Radial360:
                AddRadialFill(image, rect, uv, color);
                return;
        }
    }
    AddQuad(rect, uv, color);
}

// A pie: from the fill origin's direction round by fillAmount of a turn. The wedge's outline runs
// along the rectangle's sides, so only its two ends and the corners inside it are needed.
void GlUiPass::AddRadialFill(const Image& image, Rect rect, Rect uv, const Color& color) {
    const Vec2 centre = rect.Center();
    const Vec2 half{rect.width * 0.5f, rect.height * 0.5f};
    const float startAngles[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};  // bottom, right, top, left
    const float start = startAngles[std::clamp(image.GetFillOrigin(), 0, 3)];
    // Angles grow anticlockwise with y up, so a clockwise fill has a negative sweep: a quarter
    // from the top goes from kPi / 2 to 0, the right side.
    const float sweep = image.FillAmount() * 2.0f * kPi * (image.FillClockwise() ? -1.0f : 1.0f);
    // Where a ray from the centre leaves the rectangle: the nearer of its hits on a vertical and a
    // horizontal side. With half sizes 100 and 50 at 45 degrees, the distances are about 141 and
    // 71, so it leaves through the top at (50, 50) from the centre. The huge value stands for a
    // ray parallel to a side.
    const auto edgePoint = [&](float angle) {
        Vec2 d{std::cos(angle), std::sin(angle)};
        float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e30f;
        float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e30f;
        return centre + d * std::min(tx, ty);
    };
    // Takes uv from the point's place in the rectangle, so the picture stays still while the pie
    // opens over it.
    const auto uvOf = [&](Vec2 p) {
        Vec2 f{(p.x - rect.x) / rect.width, (p.y - rect.y) / rect.height};
        return Vec2{uv.x + uv.width * f.x, uv.y + uv.height * f.y};
    };
    // The start, the corners on the way in sweep order (each put in its place as it comes: there are
    // at most four), and the end.
    std::array<float, 6> angles{};
    int count = 0;
    angles[count++] = 0.0f;
    const float cornerBase = std::atan2(half.y, half.x);
    const float corners[4] = {cornerBase, kPi - cornerBase, kPi + cornerBase, 2 * kPi - cornerBase};
    for (float corner : corners) {
        float offset = corner - start;
        if (sweep < 0) offset = -offset;
        // Brings the distance from the start into 0..2 pi. fmod keeps the sign of its input, so 4
        // pi is added first; the lowest value before that is above -2.5 pi.
        offset = std::fmod(offset + 4 * kPi, 2 * kPi);
        if (!(offset > 0.0f && offset < std::fabs(sweep))) continue;
        int at = count++;
        // Slot 0 holds the start and is never moved. For a square filled a quarter clockwise from
        // the top, only the upper right corner falls inside, giving 0, pi/4, pi/2 and so two
        // triangles.
        for (; at > 1 && angles[at - 1] > offset; --at) angles[at] = angles[at - 1];
        angles[at] = offset;
    }
    angles[count++] = std::fabs(sweep);
    const float sign = sweep < 0 ? -1.0f : 1.0f;
    // A fan round the centre, one triangle per step. A clockwise sweep winds its triangles the
    // other way round from AddQuad's, so this relies on face culling being off.
    for (int i = 0; i + 1 < count; ++i) {
        Vec2 a = edgePoint(start + sign * angles[i]);
        Vec2 b = edgePoint(start + sign * angles[i + 1]);
        AddVertex(centre, uvOf(centre), color);
        AddVertex(a, uvOf(a), color);
        AddVertex(b, uvOf(b), color);
    }
}

void GlUiPass::AddRawImage(const RawImage& image, const UiDrawItem& item) {
    const GlTexture* texture = image.GetTexture().IsSet() ? _textures->Find(image.GetTexture().name) : nullptr;
    Begin(texture ? texture->id : _textures->White().id, item);
    Color color = image.GetColor();
    color.a = item.alpha;
    const Rect r = image.UvRect();
    // UvRect counts v from the bottom while pictures are stored top row first, so v is flipped:
    // {0, 0.5, 1, 0.5}, the upper half, becomes v from 0.5 at the bottom to 0 at the top.
    AddQuad(item.screenRect, {r.x, 1.0f - r.y, r.width, -r.height}, color);
}

void GlUiPass::AddText(const Text& text, const UiDrawItem& item) {
    // EnsureFont has to come before Begin: until it has run, _fontTexture may not name a texture
    // yet.
    if (text.GetText().empty() || !EnsureFont()) return;
    Begin(_fontTexture, item);
    Color color = text.GetColor();
    color.a = item.alpha;
    const Rect rect = item.screenRect;
    // Atlas pixels to screen pixels: font size 16 at pixel scale 2, with an atlas height of 64,
    // gives 0.5.
    const float scale = static_cast<float>(text.FontSize()) * item.pixelScale.y / _font.PixelHeight();
    const std::string& s = text.GetText();

    std::vector<FontAtlas::Line>& lines = _lines;
    _font.BreakLines(s, scale, rect.width, lines);

    const float lineHeight = _font.LineHeight() * scale;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const int anchor = static_cast<int>(text.Alignment());
    const int column = anchor % 3, row = anchor / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    // The upper edge of the text block, with y up. For the middle row, a 40 high block in a box
    // 100 high at y = 0 starts at 70, leaving 30 above and below. A block taller than the box runs
    // over its edges; only the item's clip cuts it.
    float top = rect.y + rect.height;
    if (row == 1) top = rect.y + (rect.height + blockHeight) * 0.5f;
    if (row == 2) top = rect.y + blockHeight;
    for (size_t l = 0; l < lines.size(); ++l) {
        const FontAtlas::Line& line = lines[l];
        float x = rect.x;
        if (column == 1) x = rect.x + (rect.width - line.width) * 0.5f;
        if (column == 2) x = rect.x + rect.width - line.width;
        const float baseline = top - _font.Ascent() * scale - lineHeight * static_cast<float>(l);
        // NextCodepoint moves i past the character it reads, which may take several bytes, so the
        // loop has no step of its own.
        for (size_t i = line.begin; i < line.end;) {
            const FontAtlas::Glyph& g = _font.Find(NextCodepoint(s, i));
            if (g.x1 > g.x0) {
                // Glyph offsets are measured downwards from the baseline, so y1 is the lower edge
                // and is paired with t1. Blank glyphs skip the quad but still advance x.
                Rect quad{x + g.x0 * scale, baseline - g.y1 * scale, (g.x1 - g.x0) * scale, (g.y1 - g.y0) * scale};
                AddQuad(quad, {g.s0, g.t1, g.s1 - g.s0, g.t0 - g.t1}, color);
            }
            x += g.advance * scale;
        }
    }
}

// Returns the number of draw calls made and adds the items handled to `stats`. All vertices are
// collected first, so a single upload serves all runs.
int GlUiPass::Draw(const Scene& scene, Int2 screen, RenderStats& stats) {
    _list.Build(scene);
    _vertices.clear();
    _runs.clear();
    for (const UiDrawItem& item : _list.Items()) {
        if (item.alpha <= 0.0f || item.screenRect.width <= 0.0f || item.screenRect.height <= 0.0f) continue;
        switch (item.graphic->Kind()) {
            case GraphicKind::Image:
                AddImage(static_cast<const Image&>(*item.graphic), item);
                break;
            case GraphicKind::RawImage:
                AddRawImage(static_cast<const RawImage&>(*item.graphic), item);
                break;
            case GraphicKind::Text:
                AddText(static_cast<const Text&>(*item.graphic), item);
                break;
        }
        ++stats.uiElements;
    }
    if (_vertices.empty()) return 0;

    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(float)), _vertices.data(),
                 GL_STREAM_DRAW);
    _program.Use();
    glUniform2f(_program.Uniform("uScreenSize"), static_cast<float>(screen.x), static_cast<float>(screen.y));
    glUniform1i(_program.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target stays opaque: alpha 0.5 over 1 gives 0.5 + 0.5
    // = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(_vao);
    int draws = 0;
    for (const Run& run : _runs) {
        if (run.count == 0) continue;
        if (run.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // Scissor takes whole pixels from the lower left, as the clip does: x = 10.6 becomes
            // 10 and width 20.2 becomes 21. GL rejects negative sizes, so they become 0, which
            // draws nothing.
            glScissor(static_cast<GLint>(std::floor(run.clip.x)), static_cast<GLint>(std::floor(run.clip.y)),
                      static_cast<GLsizei>(std::ceil(std::max(run.clip.width, 0.0f))),
                      static_cast<GLsizei>(std::ceil(std::max(run.clip.height, 0.0f))));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
        ++draws;
    }
    // A scissor left on would also cut later drawing, and glClear too.
    glDisable(GL_SCISSOR_TEST);
    return draws;
}

}  // namespace engine

namespace engine {

// Gathers all texts into one draw, possible because they share the font texture and the vertices
// are already in world space. Blending is not set here, so the caller must have it on for smooth
// edges. Returns the number of draws, 0 or 1.
int GlUiPass::DrawWorldText(const DrawList& list, const Camera& camera, RenderStats& stats) {
    if (list.Texts().empty() || !EnsureFont()) return 0;
    _worldTextVertices.clear();
    const Vec3 cameraRight = camera.transform().Right();
    const Vec3 cameraUp = camera.transform().Up();
    for (const WorldTextItem& item : list.Texts()) {
        const WorldText& text = *item.text;
        const std::string& s = text.GetText();
        const float scale = text.Size() / _font.PixelHeight();
        // A width this large means lines are not wrapped to fit. _lines is also used by AddText,
        // so its contents last only until the next text.
        _font.BreakLines(s, scale, 1e30f, _lines);
        const float lineHeight = _font.LineHeight() * scale;
        // Centres the block on the object's origin: two lines of 0.5 reach from 0.5 down to -0.5.
        const float top = lineHeight * static_cast<float>(_lines.size()) * 0.5f;
        const Color color = text.GetColor();
        const Mat4& model = item.model;
        const Vec3 origin(model[3]);
        // Text facing the camera drops the object's rotation, so its scale is read back from the
        // lengths of the model's x and y columns.
        const float sx = glm::length(Vec3(model[0])), sy = glm::length(Vec3(model[1]));
        // Local text-plane point to world: the object's own x-y plane, or the camera's.
        const auto place = [&](float x, float y) {
            if (text.FaceCamera()) return origin + cameraRight * (x * sx) + cameraUp * (y * sy);
            return Vec3(model * Vec4(x, y, 0.0f, 1.0f));
        };
        const auto vertex = [&](Vec3 p, float u, float v) {
            _worldTextVertices.insert(_worldTextVertices.end(),
                                      {p.x, p.y, p.z, u, v, color.r, color.g, color.b, color.a});
        };
        for (size_t l = 0; l < _lines.size(); ++l) {
            const FontAtlas::Line& line = _lines[l];
            // The origin is the line's left end, middle or right end: a centred line of width 3
            // starts at -1.5.
            float x = text.Alignment() == WorldTextAlignment::Left     ? 0.0f
                      : text.Alignment() == WorldTextAlignment::Center ? -line.width * 0.5f
                                                                       : -line.width;
            const float baseline = top - _font.Ascent() * scale - lineHeight * static_cast<float>(l);
            for (size_t i = line.begin; i < line.end;) {
                const FontAtlas::Glyph& g = _font.Find(NextCodepoint(s, i));
                if (g.x1 > g.x0) {
                    const float x0 = x + g.x0 * scale, x1 = x + g.x1 * scale;
                    const float y0 = baseline - g.y1 * scale, y1 = baseline - g.y0 * scale;
                    const Vec3 a = place(x0, y0), b = place(x1, y0), c = place(x1, y1), d = place(x0, y1);
                    vertex(a, g.s0, g.t1);
                    vertex(b, g.s1, g.t1);
                    vertex(c, g.s1, g.t0);
                    vertex(a, g.s0, g.t1);
                    vertex(c, g.s1, g.t0);
                    vertex(d, g.s0, g.t0);
                }
                x += g.advance * scale;
            }
        }
        ++stats.worldTexts;
    }
    if (_worldTextVertices.empty()) return 0;
    glBindBuffer(GL_ARRAY_BUFFER, _worldTextBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_worldTextVertices.size() * sizeof(float)),
                 _worldTextVertices.data(), GL_STREAM_DRAW);
    _worldTextProgram.Use();
    glUniformMatrix4fv(_worldTextProgram.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(camera.ViewProjectionMatrix()));
    glUniform1i(_worldTextProgram.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _fontTexture);
    glBindVertexArray(_worldTextVao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_worldTextVertices.size() / 9));
    return 1;
}

}  // namespace engine
