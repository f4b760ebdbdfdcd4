/*
 * Keeps a copy of its spawn record and, on reacting, swaps the box for the entities that record
 * lists. The cell and the list are read first, then the box is despawned, its cell cleared and the
 * contents spawned there.
 */
#include "game/BoxObstacle.h"

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "framework/feedback/FxManager.h"
#include "framework/grid/GridCell.h"
#include "framework/level/GridLevelController.h"

void BoxObstacle::Initialize(const _LMR::EntitySpawnData& entitySpawnData) {
    // A record of another kind leaves the stored one as it was.
    if (const auto* record = entitySpawnData.AsGrid()) _stackData = *record;
}

void BoxObstacle::TryToReact(engine::Int2 /*gridPos*/) {
    // Everything the burst needs is taken now: once despawned the box may be handed out again.
    _LMR::GridCell* boxCell = Cell();
    // Without a record or a list the box still bursts, but leaves its cell empty.
    const std::vector<const _LMR::GridEntityType*> contents = _stackData && _stackData->stackEntityTypes
                                                                  ? *_stackData->stackEntityTypes
                                                                  : std::vector<const _LMR::GridEntityType*>{};

    const engine::Scene& scene = GetScene();
    // Spawned before the despawn, while the transform still gives the box's position.
    if (auto* fx = scene.Service<_LMR::FxManager>())
        fx->SpawnFx("Box_Explosion", transform().Position(), engine::QuatIdentity(), nullptr, 0.0f);
    auto* controller = scene.Service<_LMR::GridLevelController>();
    if (controller) controller->DespawnEntity(this, true);
    if (boxCell == nullptr) return;
    // Emptied before the loop, since clearing afterwards would take out the new stack.
    boxCell->Clear();
    if (controller == nullptr) return;
    const engine::Int2 position = boxCell->GridPosition();
    for (size_t i = 0; i < contents.size(); ++i)
        controller->SpawnEntity(contents[i], position, static_cast<int>(i), false, engine::Int2(0, 0));
}
