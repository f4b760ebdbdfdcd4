#pragma once
// Base of everything that stands on the board and comes from the object pool: characters, boxes,
// pipes and walls. It knows the type asset it was spawned for and can be hidden or recoloured
// through its renderer.
//
// Pooled entities are reused: a subclass that keeps play state resets it in OnDespawn.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class MeshRenderer;
}

namespace _LMR {

class EntityType;
struct EntitySpawnData;

class Entity : public engine::Component {
public:
    // The type asset the entity was spawned for (none before its first Initialize).
    const EntityType* Type() const { return _type; }
    void SetType(const EntityType* type) { _type = type; }

    // "References": what SetVisibility and SetColor act on. May be left empty (both then do nothing).
    engine::Ref<engine::MeshRenderer> renderer;

    // Called by the level controller once the entity has been spawned and placed.
    virtual void Initialize(const EntitySpawnData& entitySpawnData) = 0;
    void OnSpawn() override {}
    void OnDespawn() override {}

    // Shows or hides the entity by enabling or disabling its renderer.
    void SetVisibility(bool value);
    // Changes the colour of the renderer's own material (no other entity changes colour).
    void SetColor(engine::Color color);

protected:
    const EntityType* _type = nullptr;
};

}  // namespace _LMR
