#pragma once
// Pieces the grid tests share: a cell prefab, entities that record what happens to them, and
// level parts of a given size.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/MeshRenderer.h"
#include "framework/data/GridEntitySpawnData.h"
#include "framework/data/GridLevelPartData.h"
#include "framework/grid/Entity.h"
#include "framework/grid/GridCell.h"
#include "framework/grid/GridEntity.h"

namespace gridtest {

// A grid entity that keeps the record it was initialised with and counts the pool's notices.
// When `journal` is set, despawns are written to it as "despawn <name>".
class RecordingEntity : public _LMR::GridEntity {
public:
    static inline std::vector<std::string>* journal = nullptr;

    void Initialize(const _LMR::EntitySpawnData& data) override {
        GridEntity::Initialize(data);
        ++initializeCount;
        if (const auto* grid = dynamic_cast<const _LMR::GridEntitySpawnData*>(&data)) lastRecord = *grid;
    }
    void OnSpawn() override { ++spawnCount; }
    void OnDespawn() override {
        ++despawnCount;
        if (journal) journal->push_back("despawn " + gameObject().Name());
    }

    // For tests that replace the stored path.
    void ForgetPath() { _path.reset(); }

    int initializeCount = 0;
    int spawnCount = 0;
    int despawnCount = 0;
    std::optional<_LMR::GridEntitySpawnData> lastRecord;
};

// An entity that cannot stand on the board.
class LooseEntity : public _LMR::Entity {
public:
    void Initialize(const _LMR::EntitySpawnData&) override {}
};

inline engine::Prefab CellPrefab(const std::string& name = "Cell") {
    return engine::Prefab{name, [name](engine::Scene& scene) {
                              engine::GameObject* object = scene.CreateObject(name);
                              auto* renderer = object->AddComponent<engine::MeshRenderer>();
                              object->AddComponent<_LMR::GridCell>()->renderer = renderer;
                              return object;
                          }};
}

// Copies are named name#1, name#2, ... in build order, so tests can tell them apart.
template <typename EntityKind>
engine::Prefab EntityPrefab(const std::string& name) {
    auto counter = std::make_shared<int>(0);
    return engine::Prefab{name, [name, counter](engine::Scene& scene) {
                              engine::GameObject* object = scene.CreateObject(name + "#" + std::to_string(++*counter));
                              auto* renderer = object->AddComponent<engine::MeshRenderer>();
                              object->AddComponent<EntityKind>()->renderer = renderer;
                              return object;
                          }};
}

inline std::unique_ptr<_LMR::GridLevelPartData> Part(const std::string& name, int width, int height) {
    auto part = std::make_unique<_LMR::GridLevelPartData>(name);
    part->width = width;
    part->height = height;
    return part;
}

}  // namespace gridtest
