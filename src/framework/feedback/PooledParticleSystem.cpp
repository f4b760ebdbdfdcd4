/*
 * Links a particle system's stop event to the object pool. Binding is tried in Awake and again at
 * every spawn, and the subscription then lasts until OnDestroy, across any number of trips through
 * the pool.
 */
#include "framework/feedback/PooledParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/pool/ObjectPool.h"

namespace _LMR {

void PooledParticleSystem::Awake() { BindParticleSystem(); }

void PooledParticleSystem::BindParticleSystem() {
    // Makes repeated calls harmless: a second subscription would report each stop twice.
    if (_particleSystem) return;
    engine::ParticleSystem* system = GetComponent<engine::ParticleSystem>();
    if (!system) return;
    _particleSystem = system;
    // The handler holds a handle rather than `this`: it does nothing once this component is gone.
    engine::Ref<PooledParticleSystem> self(this);
    _stoppedSubscription = system->OnStopped.Subscribe([self](engine::ParticleSystem&) {
        if (PooledParticleSystem* owner = self.Get()) owner->OnParticleSystemStopped();
    });
}

void PooledParticleSystem::OnDestroy() {
    // The particle system may already be destroyed, hence the lookup through the handle before
    // unsubscribing.
    if (engine::ParticleSystem* system = _particleSystem.Get()) system->OnStopped.Unsubscribe(_stoppedSubscription);
    _particleSystem.Reset();
    _stoppedSubscription = 0;
}

void PooledParticleSystem::Stop(bool withChildren, engine::ParticleStopBehavior stopBehavior) {
    if (engine::ParticleSystem* system = _particleSystem.Get()) system->Stop(stopBehavior, withChildren);
}

void PooledParticleSystem::OnParticleSystemStopped() {
    engine::GameObject& object = gameObject();
    // The second test covers a stop reported for a copy that is already back, which must not be
    // returned twice.
    if (!object.SourcePrefab() || object.IsInPool()) return;
    GetScene().Pool().Despawn(&object);
}

void PooledParticleSystem::OnSpawn() { BindParticleSystem(); }

void PooledParticleSystem::OnDespawn() { transform().SetParent(nullptr, true); }

}  // namespace _LMR
