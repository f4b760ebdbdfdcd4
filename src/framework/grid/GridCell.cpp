/*
 * Places a pooled cell on the board and links it with the entity standing on it. SetEntity ties
 * both sides together, while Clear and Remove drop only the cell's side, so whoever moves an
 * entity must update the entity's own reference.
 */
#include "framework/grid/GridCell.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "framework/grid/GridEntity.h"
#include "framework/grid/GridMethods.h"
#include "framework/grid/GridPositionText.h"

namespace _LMR {

void GridCell::Initialize(engine::Int2 position, float scale) {
    _gridPosition = position;
    transform().SetPosition(Grid::ToWorldPositionTop(position));
    transform().SetLocalScale(engine::Vec3(scale));
    gameObject().SetName(fmt::format("Cell {}", GridPositionText(position)));
}

void GridCell::OnSpawn() {}

void GridCell::OnDespawn() { Clear(); }

// The span points at a member of this cell, so it is valid only as long as the cell is.
std::span<GridCell* const> GridCell::GetEnumerator() { return {&_self, 1}; }

bool GridCell::HasEntity() const { return static_cast<bool>(_entity); }

bool GridCell::TryGetEntity(GridEntity*& entity) const {
    entity = HasEntity() ? _entity.Get() : nullptr;
    return entity != nullptr;
}

void GridCell::SetEntity(GridEntity* entity) {
    if (entity == nullptr) {
        // The braces are part of the message.
        engine::Log::Error("Cannot set null as new entity to Cell '{name}'");
        return;
    }
    // An earlier occupant is replaced without being told and still refers to this cell.
    _entity = entity;
    engine::Transform& entityTransform = entity->transform();
    entityTransform.SetParent(&transform(), true);
    entityTransform.SetLocalPosition(engine::Vec3(0.0f));
    entityTransform.SetLocalRotation(engine::QuatIdentity());
    entity->SetCell(this);
}

void GridCell::Clear() { _entity.Reset(); }

void GridCell::Remove(const GridEntity* entity) {
    // The comparison keeps a late leaver from clearing an entity that has since taken its place.
    if (entity != nullptr && _entity.Get() == entity) _entity.Reset();
}

}  // namespace _LMR
