#include "game/StackGridCell.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "framework/grid/GridManager.h"
#include "game/StackCharacter.h"

namespace {
// The board's readiness pass tells a changed stack its answer again.
void NoteChanged(const StackGridCell* cell) {
    if (auto* grid = cell->GetScene().Service<_LMR::GridManager>()) grid->NoteStackChanged(cell);
}
}  // namespace

using _LMR::GridEntity;

bool StackGridCell::HasEntity() const { return !_entities.empty(); }

bool StackGridCell::TryGetEntity(GridEntity*& entity) const {
    if (!_entities.empty()) {
        entity = _entities.front();
        return entity != nullptr;
    }
    // The obstacle slot directly: HasEntity here speaks of the stack only.
    entity = _entity.Get();
    return entity != nullptr;
}

bool StackGridCell::TryGetEntities(const EntityList*& entities) const {
    if (_entities.empty()) {
        entities = nullptr;
        return false;
    }
    entities = &_entities;
    return true;
}

void StackGridCell::AddEntity(StackCharacter* entity, int layer) {
    if (entity == nullptr) {
        // The braces are part of the message.
        engine::Log::Error("Cannot set null as new entity to Cell '{name}'");
        return;
    }
    // Without a board (a cell on its own) the layers take the board's initial gap of one unit.
    const auto* grid = GetScene().Service<_LMR::GridManager>();
    const float inactiveGap = grid ? grid->GridCellInactiveEntityGapSize() : 1.0f;
    const float activeGap = grid ? grid->GridCellActiveEntityGapSize() : 1.0f;
    const float height = static_cast<float>(layer);

    _entities.push_back(entity);
    engine::Transform& entityTransform = entity->transform();
    entityTransform.SetParent(&transform(), true);
    entityTransform.SetLocalPosition({0.0f, inactiveGap * height, 0.0f});
    entityTransform.SetLocalRotation(engine::QuatIdentity());
    // The collider's offset follows the layer for the two lowest layers and stays at one gap above.
    const float colliderOffset = layer <= 1 ? activeGap * height : activeGap;
    entity->SetOffsetY(inactiveGap * height, activeGap * height, colliderOffset);
    entity->SetCell(this);
    NoteChanged(this);
}

void StackGridCell::Remove(const GridEntity* character) {
    auto it = std::find(_entities.begin(), _entities.end(), character);
    if (it != _entities.end()) {
        _entities.erase(it);
        NoteChanged(this);
    }
}

void StackGridCell::Clear() {
    _entities.clear();
    GridCell::Clear();
    NoteChanged(this);
}
