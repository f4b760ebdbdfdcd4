#pragma once
// A perspective camera. It looks along its object's +z with +y up and +x to the right (the world is
// left handed, see engine/core/Math.h). Screen points are pixels with the origin at the bottom-left
// corner of the camera's viewport; the window tells the cameras the size of the screen.
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    // The first camera that is enabled on an active object (in the order they were enabled), or null.
    static Camera* Main();
    // Every enabled camera, in the order they were enabled.
    static std::span<Camera* const> AllCameras();

    // The size of the screen, set by the window. Every camera whose viewport was not set by hand
    // follows it (from its creation, and at once when it changes).
    static void SetScreenSize(int width, int height);
    static Int2 ScreenSize();

    // Vertical field of view in degrees, clamped to (0, 180).
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    float NearClip() const { return _near; }
    float FarClip() const { return _far; }
    // Keeps 0 < near < far.
    void SetClipPlanes(float nearClip, float farClip);

    int PixelWidth() const { return _width; }
    int PixelHeight() const { return _height; }
    // Sizes below one pixel count as one. From now on this camera no longer follows the screen size.
    void SetViewport(int width, int height);
    bool FollowsScreen() const { return _followsScreen; }
    float Aspect() const { return static_cast<float>(_width) / static_cast<float>(_height); }

    // World to camera space (camera at the origin looking along +z; the object's scale is ignored).
    Mat4 ViewMatrix() const;
    // Camera space to clip space; visible depths map to -1 (near) .. 1 (far) like OpenGL.
    Mat4 ProjectionMatrix() const;
    Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    // The ray from the near plane through the screen point, with a unit direction.
    Ray ScreenPointToRay(Vec2 screen) const;
    // x, y: the screen pixel the world point shows at; z: its depth in front of the camera along the
    // view direction (negative behind the camera, where x and y mean nothing useful).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The inverse: screen x, y and a depth z in front of the camera to a world point.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float TanHalfFov() const;
    void ApplyViewport(int width, int height);

    float _fieldOfView = 60.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    int _width = 1;
    int _height = 1;
    bool _followsScreen = true;
    bool _registered = false;
};

}  // namespace engine
