/*
 * Manages the trail and spin of a reused coin. Awake finds the trail once, StartTrail restarts it
 * for a flight, and OnDespawn clears what the next use must not inherit.
 */
#include "framework/feedback/FlyingObj.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace _LMR {

void FlyingObj::Awake() { _trailRenderer = gameObject().GetComponentInChildren<engine::ParticleSystem>(true); }

engine::Transform* FlyingObj::CoinSpriteRendererTransform() const {
    engine::MeshRenderer* picture = coinSR.Get();
    return picture != nullptr ? &picture->transform() : nullptr;
}

void FlyingObj::StartTrail() {
    engine::ParticleSystem* trail = _trailRenderer.Get();
    if (trail == nullptr) return;
    trail->Clear();
    trail->Play();
}

void FlyingObj::OnDespawn() {
    if (engine::ParticleSystem* trail = _trailRenderer.Get())
        trail->Stop(engine::ParticleStopBehavior::StopEmittingAndClear);
    // Tweens are killed on the picture's object, not on the coin's own.
    if (engine::MeshRenderer* picture = coinSR.Get()) engine::Tweens::KillTweensOf(picture->gameObject());
}

}  // namespace _LMR
