/*
 * Converts between world points and screen pixels for a perspective view, and keeps the
 * process-wide list of enabled cameras. The screen size is shared state: a change is pushed to the
 * enabled cameras that follow it, and the others catch up in OnEnable. Matrices and rays are
 * worked out from the current fields and transform on each call, so nothing has to be refreshed
 * after a setter.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"

namespace engine {

namespace {
constexpr Int2 kDefaultScreen{540, 960};  // portrait 9:16 until the window says otherwise

// Enabled cameras; each takes itself out when disabled or destroyed.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
Int2 s_screen = kDefaultScreen;
// Only the stored size goes back; a live camera keeps its viewport until a later SetScreenSize,
// OnEnable or SetViewport.
ResetHook resetScreen([] { s_screen = kDefaultScreen; });
}  // namespace

Camera::Camera() { ApplyViewport(s_screen.x, s_screen.y); }

Camera::~Camera() {
    if (!_registered) return;
    auto& list = EnabledCameras();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Camera* Camera::Main() {
    auto& list = EnabledCameras();
    return list.empty() ? nullptr : list.front();
}

std::span<Camera* const> Camera::AllCameras() { return EnabledCameras(); }

void Camera::SetScreenSize(int width, int height) {
    s_screen = {std::max(1, width), std::max(1, height)};
    for (Camera* camera : EnabledCameras())
        if (camera->_followsScreen) camera->ApplyViewport(s_screen.x, s_screen.y);
}

Int2 Camera::ScreenSize() { return s_screen; }

void Camera::OnEnable() {
    // The flag keeps a camera from being listed twice. Re-enabling appends at the back, so a
    // camera that was Main() loses that place if others are enabled.
    if (!_registered) EnabledCameras().push_back(this);
    _registered = true;
    // It may have missed a change of screen size while it was disabled.
    if (_followsScreen) ApplyViewport(s_screen.x, s_screen.y);
}

void Camera::OnDisable() {
    auto& list = EnabledCameras();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    _registered = false;
}

// The limits keep the half-angle tangent finite and above zero; ProjectionMatrix divides by it.
void Camera::SetFieldOfView(float degrees) { _fieldOfView = std::clamp(degrees, 0.01f, 179.0f); }

void Camera::SetClipPlanes(float nearClip, float farClip) {
    _near = std::max(nearClip, 1e-4f);
    // Keeps far - near, a divisor in ProjectionMatrix, above zero: SetClipPlanes(5, 2) gives near
    // 5 and far 5.005.
    _far = std::max(farClip, _near * 1.001f);
}

void Camera::SetViewport(int width, int height) {
    _followsScreen = false;
    ApplyViewport(width, height);
}

void Camera::ApplyViewport(int width, int height) {
    _width = std::max(1, width);
    _height = std::max(1, height);
}

float Camera::TanHalfFov() const { return std::tan(_fieldOfView * 0.5f * kDeg2Rad); }

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    Mat4 cameraToWorld = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix() const {
    // Left handed: clip w is the depth in front of the camera.
    const float f = 1.0f / TanHalfFov();
    Mat4 p(0.0f);
    p[0][0] = f / Aspect();
    p[1][1] = f;
    // Together with p[3][2], a depth of near gives clip z = -near and a depth of far gives +far;
    // dividing by w, the depth, yields -1 and 1.
    p[2][2] = (_far + _near) / (_far - _near);
    p[2][3] = 1.0f;
    p[3][2] = -2.0f * _far * _near / (_far - _near);
    return p;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    const float tanHalf = TanHalfFov();
    const Vec2 ndc(2.0f * screen.x / static_cast<float>(_width) - 1.0f,
                   2.0f * screen.y / static_cast<float>(_height) - 1.0f);
    // The point on the plane one unit in front of the camera.
    const Vec3 local(ndc.x * tanHalf * Aspect(), ndc.y * tanHalf, 1.0f);
    const Transform& t = transform();
    const Quat rotation = t.Rotation();
    Ray ray;
    // local has z = 1, so scaling it by the near distance lands on the near plane; a normalized
    // vector would fall short of it off-centre.
    ray.origin = t.Position() + rotation * (local * _near);
    ray.direction = glm::normalize(rotation * local);
    return ray;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Transform& t = transform();
    const Vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
    const float depth = local.z;
    // A point on the camera plane has no screen position; keep the numbers finite.
    const float safeDepth = std::fabs(depth) < 1e-7f ? (depth < 0.0f ? -1e-7f : 1e-7f) : depth;
    const float tanHalf = TanHalfFov();
    const Vec2 ndc(local.x / (safeDepth * tanHalf * Aspect()), local.y / (safeDepth * tanHalf));
    return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(_width), (ndc.y + 1.0f) * 0.5f * static_cast<float>(_height),
            depth};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const float tanHalf = TanHalfFov();
    const Vec2 ndc(2.0f * screen.x / static_cast<float>(_width) - 1.0f,
                   2.0f * screen.y / static_cast<float>(_height) - 1.0f);
    // Multiplying by the depth undoes the division in WorldToScreenPoint. With a 540 x 960
    // viewport, pixel (270, 480) gives ndc (0, 0), a point straight ahead.
    const Vec3 local(ndc.x * tanHalf * Aspect() * screen.z, ndc.y * tanHalf * screen.z, screen.z);
    const Transform& t = transform();
    return t.Position() + t.Rotation() * local;
}

}  // namespace engine
