/*
 * Builds one bounce tween at start and replays it on each shake, and projects the picture's screen
 * centre into the world as a target for flying objects. Shake relies on the sequence made in
 * Start, which OnDestroy kills.
 */
#include "framework/feedback/UIFlyingObjImage.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace _LMR {

void UIFlyingObjImage::Start() {
    engine::Transform& t = transform();
    _shakeSequence = engine::Tweens::Sequence();
    _shakeSequence.Append(engine::Tweens::Scale(t, engine::Vec3(shakeInitialScale), 0.0f))
        .Append(engine::Tweens::Scale(t, engine::Vec3(1.0f), resetSizeTime).SetEase(resetSizeEase))
        .SetAutoKill(false)
        .Paused();
}

void UIFlyingObjImage::OnDestroy() { _shakeSequence.Kill(); }

void UIFlyingObjImage::Shake() {
    _shakeSequence.Restart();
    _onShakeStart.Raise();
}

engine::Vec3 UIFlyingObjImage::WorldPosition(float height) const {
    const engine::Camera* camera = worldCamera ? worldCamera.Get() : engine::Camera::Main();
    const auto* rect = GetComponent<engine::RectTransform>();
    if (camera == nullptr || rect == nullptr || rect->RootCanvas() == nullptr) return transform().Position();
    const engine::Ray ray = camera->ScreenPointToRay(rect->ScreenRect().Center());
    // Where the ray comes down to the height, when it does so in front of the camera.
    if (std::abs(ray.direction.y) > 1e-5f) {
        // With the ray starting at y 10, direction y -0.5 and height 0, along is 20.
        const float along = (height - ray.origin.y) / ray.direction.y;
        if (along > 0.0f) return ray.origin + ray.direction * along;
    }
    return ray.origin + ray.direction * fallbackDistance;
}

}  // namespace _LMR
