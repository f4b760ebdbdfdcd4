/*
 * Feeds the output cell from a stored list of groups. Initialize copies the spawn record;
 * TryToReact compares the emptied cell with OutputPosition, spawns the group at pipeIndex,
 * advances the index and refreshes the counter. The record is read but not consumed, so pipeIndex
 * alone holds the progress.
 */
#include "game/PipeObstacle.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "framework/feedback/FxManager.h"
#include "framework/grid/GridCell.h"
#include "framework/grid/GridManager.h"
#include "framework/grid/GridMethods.h"
#include "framework/level/GridLevelController.h"

using engine::Int2;

void PipeObstacle::Initialize(const _LMR::EntitySpawnData& entitySpawnData) {
    if (const auto* record = entitySpawnData.AsGrid()) _stackData = *record;
    const Int2 orientation = _stackData ? _stackData->pipeOrientation : Int2(0, 0);
    if (engine::GameObject* visual = _visual.Get()) {
        // Grid y runs along world z. An orientation of (0, -1) gives (0, 0, 1), the direction
        // opposite the output.
        const engine::Vec3 away(-static_cast<float>(orientation.x), 0.0f, -static_cast<float>(orientation.y));
        visual->transform().SetRotation(engine::LookRotation(away, engine::Up()));
    }
    // The full count equals GroupsLeft only while pipeIndex is 0, which is how OnDespawn leaves
    // it.
    ShowCounter(GroupCount());
}

int PipeObstacle::GroupCount() const {
    return _stackData && _stackData->pipeContent ? static_cast<int>(_stackData->pipeContent->size()) : 0;
}

Int2 PipeObstacle::OutputPosition() const {
    const Int2 own = Cell() ? Cell()->GridPosition() : Int2(0, 0);
    return own + (_stackData ? _stackData->pipeOrientation : Int2(0, 0));
}

void PipeObstacle::TryToReact(Int2 gridPos) {
    // Covers a missing record or missing pipeContent too: GroupCount is then 0, so the
    // dereferences below need no check of their own.
    if (pipeIndex >= GroupCount()) return;  // empty
    const Int2 output = OutputPosition();
    if (gridPos != output) return;

    const _LMR::GridLevelPartLayer::Group& group = (*_stackData->pipeContent)[static_cast<size_t>(pipeIndex)];
    const engine::Scene& scene = GetScene();
    if (auto* controller = scene.Service<_LMR::GridLevelController>()) {
        for (size_t i = 0; i < group.entityTypes.size(); ++i)
            controller->SpawnEntity(group.entityTypes[i], output, static_cast<int>(i), true,
                                    _stackData->pipeOrientation);
    }
    if (auto* fx = scene.Service<_LMR::FxManager>()) {
        // Where the output cell really stands (the board is centred on the world origin); the
        // plain grid-to-world conversion only when the cell cannot be found.
        _LMR::GridCell* outputCell = nullptr;
        const auto* grid = scene.Service<_LMR::GridManager>();
        const engine::Vec3 at = grid && grid->TryGetCell(output, outputCell) ? outputCell->transform().Position()
                                                                             : _LMR::Grid::ToWorldPositionTop(output);
        fx->SpawnFx("Pipe_Spawn", at, engine::QuatIdentity(), nullptr, 0.0f);
    }
    // Advanced before the counter is drawn: with three groups, the first release moves the index
    // from 0 to 1 and shows 2.
    ++pipeIndex;
    ShowCounter(GroupsLeft());
}

void PipeObstacle::OnDespawn() { pipeIndex = 0; }

void PipeObstacle::ShowCounter(int groupsLeft) {
    if (engine::WorldText* text = _text.Get()) text->SetText(std::to_string(groupsLeft));
}
