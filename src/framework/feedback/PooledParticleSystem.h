#pragma once
// Lets an effect copy return to the object pool by itself: when the particle system on the same
// object has stopped and its last particle is gone, the object goes back to the pool at once.
// Effects spawned under a parent (a "Poof" under the slot row) are detached when they go back.
//
// An object that did not come from the pool (an effect placed in the scene and played again and
// again) is left where it is when its particles stop: sending it to the pool would destroy it.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"

namespace _LMR {

class PooledParticleSystem : public engine::Component {
public:
    // The particle system on the same object, or null when the object has none.
    engine::ParticleSystem* ParticleSystem() const { return _particleSystem.Get(); }

    // Stops the particle system; the object returns to the pool once the particles are gone
    // (at the next simulation step when they are cleared).
    void Stop(bool withChildren = true,
              engine::ParticleStopBehavior stopBehavior = engine::ParticleStopBehavior::StopEmitting);

    void Awake() override;
    void OnDestroy() override;
    void OnSpawn() override;
    void OnDespawn() override;

private:
    // Finds the particle system and asks it to tell this component when it stops. Runs again on
    // spawn, for templates that add the particle system after this component.
    void BindParticleSystem();
    void OnParticleSystemStopped();

    engine::Ref<engine::ParticleSystem> _particleSystem;
    engine::SubscriptionId _stoppedSubscription = 0;
};

}  // namespace _LMR
