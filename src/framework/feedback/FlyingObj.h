#pragma once
// A reward coin: a pooled object whose picture spins while the whole coin pops out of its spawn
// point and flies to the money counter (FlyingObjSpawner drives it). A sparkle trail follows it
// during the flight: the first particle system among the coin's descendants, found when the coin
// is created (build the template's children before adding this component).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
class Transform;
}

namespace _LMR {

class FlyingObj : public engine::Component {
public:
    // Authored: the coin's picture; its transform is the one that spins.
    engine::Ref<engine::MeshRenderer> coinSR;

    engine::Transform* CoinSpriteRendererTransform() const;
    engine::ParticleSystem* TrailRenderer() const { return _trailRenderer.Get(); }

    // The flight begins: the trail starts afresh.
    void StartTrail();

    void Awake() override;
    void OnSpawn() override {}
    // Back in the pool: the trail is switched off and emptied, and a spin still running stops so
    // it cannot add itself to the next spin of this coin.
    void OnDespawn() override;

private:
    engine::Ref<engine::ParticleSystem> _trailRenderer;
};

}  // namespace _LMR
