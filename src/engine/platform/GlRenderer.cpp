/*
 * Draws a scene with OpenGL: Render gathers it into a draw list, packs instances into float arrays
 * and draws sky, opaque meshes, shadows, transparent meshes, particles, world text and UI, in that
 * order. The frame goes straight into the window or into an off-screen framebuffer, which
 * PresentToWindow copies to the window; ReadPixels reads back whichever was used. Init creates the
 * programs, vertex arrays and buffers once. UploadInstances must run before DrawMeshes, since it
 * fills the ranges that both mesh passes read. The passes share GL state: Render sets depth,
 * blending and culling between them, so their order cannot be changed freely.
 */
#include "engine/platform/GlRenderer.h"

#include <cstddef>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/GlProgram.h"
#include "engine/platform/GlShaders.h"
#include "engine/platform/GlUiPass.h"
#include "engine/platform/Window.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/RenderSettings.h"

namespace engine {

namespace {

// Six groups of four floats: 16 for the matrix, 4 for the colour, 4 for smoothness, emblem, unlit
// and face. UploadInstances writes this order, BuildMesh and DrawMeshes point attributes 3 to 8 at
// it, and the mesh shader has to agree with both.
constexpr int kInstanceFloats = 24;  // model matrix, colour, material values
// Two groups of four, read as attributes 1 and 2: centre with opacity, then the two radii, spread
// and shape. DrawShadows packs them in exactly this order.
constexpr int kShadowFloats = 8;     // centre, opacity, radii, spread, shape
constexpr int kParticleFloats = 8;   // position, size, colour

// Where the emblem sits on the front of each mesh: centre height and half size (object space).
constexpr Vec2 kEmblemFrames[kMeshKindCount] = {
    {0.0f, 0.3f},    // Box
    {0.0f, 0.3f},    // Cylinder
    {0.0f, 0.28f},   // Sphere
    {0.0f, 0.35f},   // Capsule
    {0.0f, 0.3f},    // Plane (faces up: no front)
    {0.0f, 0.35f},   // Quad
    {0.0f, 0.215f},  // RoundedFigure: on its round head (radius 0.23), facing the camera (see kFigureEmblemPoint)
};
// The point of a figure (object space) its emblem is centred on: the middle of its head, so the
// emblem stays whole on the head whether the camera looks from the front or nearly from above.
constexpr Vec3 kFigureEmblemPoint{0.0f, 0.77f, 0.0f};

// Drops alpha and folds an intensity into the colour: a channel of 0.5 at scale 3 reaches the
// shader as 1.5, as nothing is clamped here.
void SetColor3(GLint location, const Color& c, float scale = 1.0f) {
    glUniform3f(location, c.r * scale, c.g * scale, c.b * scale);
}

void SetVec3(GLint location, Vec3 v) { glUniform3f(location, v.x, v.y, v.z); }

// Replaces the buffer's whole storage instead of writing into it, so the driver need not wait for
// draws that still read the old contents. The buffer stays bound to GL_ARRAY_BUFFER afterwards.
void Upload(GLuint buffer, const std::vector<float>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
}

// Records the attribute in the bound vertex array, reading from whatever buffer is bound to
// GL_ARRAY_BUFFER at this moment, so callers bind both first. Stride and offset count floats: 24
// and 16 become 96 and 64 bytes. Divisor 0 advances per vertex, 1 per instance.
void FloatAttribute(GLuint location, GLint size, GLsizei strideFloats, size_t offsetFloats, GLuint divisor) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, strideFloats * static_cast<GLsizei>(sizeof(float)),
                          reinterpret_cast<const void*>(offsetFloats * sizeof(float)));
    glVertexAttribDivisor(location, divisor);
}

}  // namespace

GlRenderer::GlRenderer(Window& window) : _window(window) {}

// Returns null when Init fails, and the half-built renderer is destroyed on the way out. The web
// build overrides the requested target and draws into the canvas directly.
std::unique_ptr<GlRenderer> GlRenderer::Create(Window& window, std::string& error, Target target) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer(window));
#ifdef __EMSCRIPTEN__
    target = Target::Window;
#endif
    renderer->_drawsIntoWindow = target == Target::Window;
    if (!renderer->Init(error)) return nullptr;
    return renderer;
}

// The context must still be current here and until the members are gone, because the GlProgram
// members delete their programs after this body has run. GL ignores the name 0 in these delete
// calls.
GlRenderer::~GlRenderer() {
    _ui.reset();
    for (GpuMesh& mesh : _meshes) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
    }
    GLuint buffers[] = {_instanceBuffer, _quadCorners, _shadowBuffer, _particleBuffer};
    glDeleteBuffers(4, buffers);
    GLuint arrays[] = {_emptyVao, _shadowVao, _particleVao};
    glDeleteVertexArrays(3, arrays);
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteTextures(1, &_colorTexture);
    glDeleteRenderbuffers(1, &_depthBuffer);
}

bool GlRenderer::Init(std::string& error) {
    _meshProgram = std::make_unique<GlProgram>();
    _skyProgram = std::make_unique<GlProgram>();
    _shadowProgram = std::make_unique<GlProgram>();
    _particleProgram = std::make_unique<GlProgram>();
    if (!_meshProgram->Build("mesh", glsl::kMeshVertex, glsl::kMeshFragment, error)) return false;
    if (!_skyProgram->Build("sky", glsl::kSkyVertex, glsl::kSkyFragment, error)) return false;
    if (!_shadowProgram->Build("shadow", glsl::kShadowVertex, glsl::kShadowFragment, error)) return false;
    if (!_particleProgram->Build("particle", glsl::kParticleVertex, glsl::kParticleFragment, error)) return false;

    // Has to exist before BuildMesh runs, which ties attributes 3 to 8 of each mesh's vertex array
    // to this buffer.
    glGenBuffers(1, &_instanceBuffer);
    for (int i = 0; i < kMeshKindCount; ++i) BuildMesh(static_cast<MeshKind>(i));

    // A core profile context refuses to draw with no vertex array bound, so the sky, which has no
    // vertex data, binds this empty one.
    glGenVertexArrays(1, &_emptyVao);

    // Corners in triangle strip order: the first three make one triangle, the last three the
    // other.
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenBuffers(1, &_quadCorners);
    glBindBuffer(GL_ARRAY_BUFFER, _quadCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);

    glGenVertexArrays(1, &_shadowVao);
    glGenBuffers(1, &_shadowBuffer);
    glBindVertexArray(_shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, _quadCorners);
    FloatAttribute(0, 2, 2, 0, 0);
    glBindBuffer(GL_ARRAY_BUFFER, _shadowBuffer);
    FloatAttribute(1, 4, kShadowFloats, 0, 1);
    FloatAttribute(2, 4, kShadowFloats, 4, 1);

    // Particles use the same corners, halved in the shader's units (-0.5..0.5).
    const float halfCorners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    GLuint particleCorners = 0;
    glGenVertexArrays(1, &_particleVao);
    glGenBuffers(1, &_particleBuffer);
    glBindVertexArray(_particleVao);
    glGenBuffers(1, &particleCorners);
    glBindBuffer(GL_ARRAY_BUFFER, particleCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof(halfCorners), halfCorners, GL_STATIC_DRAW);
    FloatAttribute(0, 2, 2, 0, 0);
    glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
    FloatAttribute(1, 4, kParticleFloats, 0, 1);
    FloatAttribute(2, 4, kParticleFloats, 4, 1);
    // Unbinding has to come before the delete below: GL detaches a deleted buffer from the vertex
    // array that is bound at the time, but leaves the others holding it.
    glBindVertexArray(0);
    glDeleteBuffers(1, &particleCorners);  // still held by the vertex array

    _ui = std::make_unique<GlUiPass>(kDefaultFontPath);
    if (!_ui->Init(error)) return false;
    // One check covers the GL calls above, since an error stays recorded until it is read. An
    // older unread error of the same context would also surface here.
    if (GLenum code = glGetError(); code != GL_NO_ERROR) {
        error = "The renderer could not set up its GL objects (GL error " + std::to_string(code) + ")";
        return false;
    }
    return true;
}

void GlRenderer::BuildMesh(MeshKind kind) {
    const MeshData& data = GetProceduralMesh(kind);
    GpuMesh& mesh = _meshes[static_cast<int>(kind)];
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vertices);
    glGenBuffers(1, &mesh.indices);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // FloatAttribute counts in floats, so the struct's size and field offsets are divided by the
    // size of a float; the fields of MeshVertex have to stay on float boundaries.
    constexpr GLsizei stride = sizeof(MeshVertex) / sizeof(float);
    FloatAttribute(0, 3, stride, offsetof(MeshVertex, position) / sizeof(float), 0);
    FloatAttribute(1, 3, stride, offsetof(MeshVertex, normal) / sizeof(float), 0);
    FloatAttribute(2, 2, stride, offsetof(MeshVertex, uv) / sizeof(float), 0);
    // The index buffer binding is stored in the vertex array, so it is made while mesh.vao is
    // bound and DrawMeshes need not repeat it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // Points at the start of the instance buffer; column 5 begins at float 20 of the 24.
    // DrawMeshes moves these pointers to each batch's own range before drawing.
    for (GLuint column = 0; column < 6; ++column) FloatAttribute(3 + column, 4, kInstanceFloats, column * 4, 1);
    glBindVertexArray(0);
}

TextureStore& GlRenderer::Textures() { return _ui->Textures(); }

void GlRenderer::SetFontPath(std::string path) { _ui->SetFontPath(std::move(path)); }

// Does nothing while the size is unchanged. On a resize the names are kept and only their storage
// is allocated anew, so the old picture is lost. When it does work, it leaves the framebuffer
// bound.
void GlRenderer::EnsureTarget(Int2 size) {
    if (size == _targetSize && _framebuffer) return;
    _targetSize = size;
    if (!_framebuffer) {
        glGenFramebuffers(1, &_framebuffer);
        glGenTextures(1, &_colorTexture);
        glGenRenderbuffers(1, &_depthBuffer);
    }
    glBindTexture(GL_TEXTURE_2D, _colorTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and this texture has none.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _colorTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
}

// Lays the batches end to end in one buffer and notes where each begins: batches of 3, 0 and 2
// instances give the ranges {0, 3}, {3, 0} and {3, 2}. An empty batch still gets its range, which
// overwrites last frame's count.
void GlRenderer::UploadInstances() {
    _instanceData.clear();
    int first = 0;
    const auto& batches = _drawList.Batches();
    for (size_t b = 0; b < batches.size(); ++b) {
        const MeshBatch& batch = batches[b];
        _ranges[b] = {first, static_cast<int>(batch.instances.size())};
        first += static_cast<int>(batch.instances.size());
        for (const MeshInstance& instance : batch.instances) {
            // glm stores matrices column by column, so attributes 3 to 6 each receive one column.
            const float* m = glm::value_ptr(instance.model);
            _instanceData.insert(_instanceData.end(), m, m + 16);
            const Color& c = instance.color;
            _instanceData.insert(_instanceData.end(), {c.r, c.g, c.b, c.a});
            // Whole numbers and the flag are sent as floats so that an instance remains a plain
            // run of floats under one attribute format.
            _instanceData.insert(_instanceData.end(),
                                 {instance.smoothness, static_cast<float>(instance.emblem),
                                  instance.unlit ? 1.0f : 0.0f, static_cast<float>(instance.face)});
        }
    }
    Upload(_instanceBuffer, _instanceData);
}

void GlRenderer::Render(Scene& scene, const Camera& camera) {
    // The counters restart with each call, so a frame skipped for a minimised window reports no
    // draws.
    _stats = {};
    const RenderSettings& settings = RenderSettings::Current();
    _drawList.Gather(scene, settings);

    const Int2 size = _window.PixelSize();
    if (size.x <= 0 || size.y <= 0) return;  // minimised: nothing to draw into
    if (_drawsIntoWindow) {
        _targetSize = size;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        EnsureTarget(size);
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    }
    glViewport(0, 0, _targetSize.x, _targetSize.y);
    // glClear obeys the scissor box and the depth mask. Left over from other drawing, they would
    // clip the clear or keep old depth values.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const Color& clear = settings.skyHorizonColor;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The 3D passes cover the camera's pixel size, which may differ from the target's; the UI pass
    // returns to the full target below.
    glViewport(0, 0, camera.PixelWidth(), camera.PixelHeight());

    // The sky is drawn without a depth test and so leaves no depth behind. It has to come first,
    // or it would paint over the meshes.
    DrawSky();
    UploadInstances();
    // The camera space is left handed (looking along +z), so outward faces wind clockwise on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    DrawMeshes(camera, false);
    glEnable(GL_BLEND);
    // Colour is weighted by source alpha, but alpha itself by one, so coverage adds up: 0.5 over
    // 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where weighting it like colour would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against the opaque depth but write none, so one does not
    // cut holes into another drawn after it.
    glDepthMask(GL_FALSE);
    DrawShadows(camera);
    DrawMeshes(camera, true);
    DrawParticles(camera);
    glDisable(GL_CULL_FACE);
    // The UI pass returns its number of draw calls, which is added to the count here; it also
    // receives _stats itself.
    _stats.drawCalls += _ui->DrawWorldText(_drawList, camera, _stats);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glViewport(0, 0, _targetSize.x, _targetSize.y);
    _stats.drawCalls += _ui->Draw(scene, _targetSize, _stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    if (!_drawsIntoWindow) PresentToWindow();
}

void GlRenderer::DrawSky() {
    const RenderSettings& settings = RenderSettings::Current();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    _skyProgram->Use();
    SetColor3(_skyProgram->Uniform("uSkyTop"), settings.skyTopColor);
    SetColor3(_skyProgram->Uniform("uSkyHorizon"), settings.skyHorizonColor);
    glBindVertexArray(_emptyVao);
    // No attributes are fed in, so apart from its uniforms the vertex shader has only the vertex
    // number to place the three corners by.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_stats.drawCalls;
}

void GlRenderer::DrawMeshes(const Camera& camera, bool transparent) {
    const RenderSettings& settings = RenderSettings::Current();
    _meshProgram->Use();
    glUniformMatrix4fv(_meshProgram->Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(camera.ViewProjectionMatrix()));
    SetVec3(_meshProgram->Uniform("uLightDirection"), glm::normalize(settings.light.direction));
    SetColor3(_meshProgram->Uniform("uLightColor"), settings.light.color, settings.light.intensity);
    SetColor3(_meshProgram->Uniform("uAmbientSky"), settings.ambientSkyColor, settings.ambientIntensity);
    SetColor3(_meshProgram->Uniform("uAmbientGround"), settings.ambientGroundColor, settings.ambientIntensity);
    SetVec3(_meshProgram->Uniform("uCameraPosition"), camera.transform().Position());
    const GLint emblemFrame = _meshProgram->Uniform("uEmblemFrame");
    const GLint facesCamera = _meshProgram->Uniform("uEmblemFacesCamera");
    SetVec3(_meshProgram->Uniform("uCameraRight"), camera.transform().Right());
    SetVec3(_meshProgram->Uniform("uCameraUp"), camera.transform().Up());
    SetVec3(_meshProgram->Uniform("uFigureEmblemPoint"), kFigureEmblemPoint);
    // One bind is enough for the loop: binding a vertex array does not change GL_ARRAY_BUFFER, and
    // FloatAttribute below captures this buffer for each mesh.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    for (int k = 0; k < kMeshKindCount; ++k) {
        // Opaque batches come first, one per kind, then the transparent ones in the same order:
        // with 7 kinds, kind 2 is at 2 and at 9. The draw list has to keep that order.
        const int index = (transparent ? kMeshKindCount : 0) + k;
        const BatchRange& range = _ranges[index];
        if (range.count == 0) continue;
        const GpuMesh& mesh = _meshes[k];
        glBindVertexArray(mesh.vao);
        // The draw call starts at instance 0 of the attribute pointers, so the pointers are
        // shifted to the batch: with range.first 10, column 1 begins at float 10 * 24 + 4 = 244.
        for (GLuint column = 0; column < 6; ++column)
            FloatAttribute(3 + column, 4, kInstanceFloats,
                           static_cast<size_t>(range.first) * kInstanceFloats + column * 4, 1);
        glUniform2f(emblemFrame, kEmblemFrames[k].x, kEmblemFrames[k].y);
        glUniform1f(facesCamera, static_cast<MeshKind>(k) == MeshKind::RoundedFigure ? 1.0f : 0.0f);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, range.count);
        ++_stats.drawCalls;
        _stats.meshInstances += range.count;
    }
}

void GlRenderer::DrawShadows(const Camera& camera) {
    const auto& shadows = _drawList.Shadows();
    if (shadows.empty()) return;
    _shadowData.clear();
    for (const ShadowBlob& blob : shadows)
        _shadowData.insert(_shadowData.end(),
                           {blob.centre.x, blob.centre.y, blob.centre.z, blob.opacity, blob.radii.x, blob.radii.y,
                            blob.spread, blob.shape == ShadowShape::Box ? 1.0f : 0.0f});
    Upload(_shadowBuffer, _shadowData);
    _shadowProgram->Use();
    glUniformMatrix4fv(_shadowProgram->Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(camera.ViewProjectionMatrix()));
    SetColor3(_shadowProgram->Uniform("uShadowColor"), RenderSettings::Current().shadowColor);
    // Flat on the ground, seen from either side; drawn over the ground but under what stands on it.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the blobs slightly towards the viewer in depth, so they do not flicker
    // against ground at the same height.
    glPolygonOffset(-1.0f, -2.0f);
    glBindVertexArray(_shadowVao);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(shadows.size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Culling goes back on for the transparent meshes, which are drawn next and rely on Render's
    // setting.
    glEnable(GL_CULL_FACE);
    ++_stats.drawCalls;
    _stats.shadowBlobs = static_cast<int>(shadows.size());
}

void GlRenderer::DrawParticles(const Camera& camera) {
    const auto& particles = _drawList.Particles();
    if (particles.empty()) return;
    _particleData.clear();
    // Particles keep the order of the draw list; nothing here sorts them by distance, so
    // overlapping ones blend in that order.
    for (const Billboard& p : particles)
        _particleData.insert(_particleData.end(), {p.position.x, p.position.y, p.position.z, p.size, p.color.r,
                                                   p.color.g, p.color.b, p.color.a});
    Upload(_particleBuffer, _particleData);
    _particleProgram->Use();
    glUniformMatrix4fv(_particleProgram->Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(camera.ViewProjectionMatrix()));
    // The camera's right and up directions let the shader spread each quad's corners in the plane
    // facing the viewer.
    SetVec3(_particleProgram->Uniform("uCameraRight"), camera.transform().Right());
    SetVec3(_particleProgram->Uniform("uCameraUp"), camera.transform().Up());
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_particleVao);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles.size()));
    glEnable(GL_CULL_FACE);
    ++_stats.drawCalls;
    _stats.particles = static_cast<int>(particles.size());
}

void GlRenderer::PresentToWindow() {
    const Int2 window = _window.PixelSize();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Copies colour only, and stretches it if the window's size has changed since the frame was
    // drawn. A blit obeys the scissor test, which Render has switched off by now.
    glBlitFramebuffer(0, 0, _targetSize.x, _targetSize.y, 0, 0, window.x, window.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlRenderer::ReadPixels(RgbaImage& out) {
    // In a browser the canvas is read back before the page shows it, while it still holds the frame.
    if ((!_drawsIntoWindow && !_framebuffer) || _targetSize.x <= 0 || _targetSize.y <= 0) {
        // Without a frame to read, the caller's image is emptied, so no earlier picture remains in
        // it.
        out = {};
        return false;
    }
    out.width = _targetSize.x;
    out.height = _targetSize.y;
    // The factors are widened before multiplying, so a large picture does not overflow int.
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _drawsIntoWindow ? 0 : _framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows go bottom up; the picture's go top down.
    const size_t row = static_cast<size_t>(out.width) * 4;
    // Swaps rows in pairs from the outside in: with 5 rows, 0 trades with 4 and 1 with 3, while
    // the middle row stays.
    for (int y = 0; y < out.height / 2; ++y) {
        uint8_t* a = out.pixels.data() + static_cast<size_t>(y) * row;
        uint8_t* b = out.pixels.data() + static_cast<size_t>(out.height - 1 - y) * row;
        for (size_t i = 0; i < row; ++i) std::swap(a[i], b[i]);
    }
    // The picture is opaque whatever the blending left in the alpha channel.
    for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
    return true;
}

}  // namespace engine
