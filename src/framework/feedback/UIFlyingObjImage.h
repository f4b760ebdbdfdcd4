#pragma once
// The money counter's picture, where the reward coins fly to. Every arriving coin makes it jump to
// `shakeInitialScale` and settle back to its size; a coin arriving during a bounce starts it again
// from the jump.
//
// The coins fly in the world while the picture sits on the screen, so the picture also tells the
// coins where in the world it is: the point at a given height that the camera shows under the
// picture's centre.
#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace _LMR {

using OnShake = engine::Event<>;

class UIFlyingObjImage : public engine::Component {
public:
    // Authored.
    float shakeInitialScale = 1.1f;
    float resetSizeTime = 0.2f;
    engine::Easing resetSizeEase = engine::Easing::OutBack;
    // The camera that shows the coins; the main camera when unset.
    engine::Ref<engine::Camera> worldCamera;
    // How far along the camera's ray the target lies when that ray never comes down to the
    // coins' height (a camera looking up or level).
    float fallbackDistance = 10.0f;

    // Restarts the bounce from its beginning, then raises OnShakeStart.
    void Shake();

    engine::SubscriptionId SubscribeOnShakeStart(std::function<void()> handler) {
        return _onShakeStart.Subscribe(std::move(handler));
    }
    void UnsubscribeOnShakeStart(engine::SubscriptionId id) { _onShakeStart.Unsubscribe(id); }

    // The world point seen under the picture's centre at world height `height`. Without a camera,
    // or off any canvas, the picture's own transform position.
    engine::Vec3 WorldPosition(float height) const;

    const engine::TweenSequence& ShakeSequence() const { return _shakeSequence; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::TweenSequence _shakeSequence;
    OnShake _onShakeStart;
};

}  // namespace _LMR
