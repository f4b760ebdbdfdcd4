#pragma once
// Plays the game's one-shot visual effects by name ("Box_Explosion", "Pipe_Spawn", "Walk", "Poof").
// Each name maps to a pooled template and an offset from the requested position. Templates that
// carry a PooledParticleSystem go back to the pool by themselves once their particles are gone;
// the others need a lifetime, or they stay out.
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/OrderedMap.h"
#include "framework/core/SingletonBehaviour.h"

namespace engine {
class GameObject;
class Transform;
struct Prefab;
}  // namespace engine

namespace _LMR {

class FxManager : public SingletonBehaviour<FxManager> {
public:
    struct FxData {
        const engine::Prefab* prefab = nullptr;  // an entry without one shows nothing
        engine::Vec3 offset{0.0f};               // added to the requested position
    };
    using FxTable = engine::OrderedMap<std::string, FxData>;

    // The authored table, effect name to template.
    FxTable& StringToFxPrefab() { return _stringToFxPrefab; }
    const FxTable& StringToFxPrefab() const { return _stringToFxPrefab; }

    // Spawns a pooled copy of the named effect at position + offset, under parent when one is
    // given; a lifetime other than 0 returns it to the pool after that many seconds. An unknown
    // name or an entry without a template does nothing, quietly: a scene may leave effects out.
    // Returns the copy, or null when nothing was spawned.
    engine::GameObject* SpawnFx(std::string_view fxName, engine::Vec3 position, engine::Quat rotation,
                                engine::Transform* parent = nullptr, float lifetime = 0.0f);

    // Copies of every effect made ahead, so the first effects in play build nothing.
    void Start() override;

private:
    const FxData* Find(std::string_view fxName) const;

    FxTable _stringToFxPrefab;
};

}  // namespace _LMR
