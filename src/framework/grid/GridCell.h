#pragma once
// One cell of the board. It holds at most one grid entity; the stack game's cells extend this to
// a stack of characters (and keep this single slot for an obstacle).
//
// Cells come from the object pool; a cell taken back forgets its entity (the entity is not told).
// A cell can be iterated: it yields itself once, so a single cell and a row of cells can go
// through the same loops.
#include <cstdint>
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class MeshRenderer;
}

namespace _LMR {

class GridEntity;

class GridCell : public engine::Component {
public:
    using value_type = GridCell*;

    GridCell() = default;

    engine::Ref<engine::MeshRenderer> renderer;

    // The game's own number for this cell's kind (0 when it gives none), so a game finds its own
    // cells on the board without asking for the class.
    std::uint8_t Kind() const { return _kind; }

    // Where the cell stands on the board; (0, 0) until its first Initialize.
    engine::Int2 GridPosition() const { return _gridPosition; }

    // Called by the grid manager once per spawn: takes its grid position, stands at world
    // (x, 0, y), takes the uniform scale and is named "Cell (x, y)".
    void Initialize(engine::Int2 position, float scale);

    void OnSpawn() override;
    void OnDespawn() override;

    // The cell itself, once.
    virtual std::span<GridCell* const> GetEnumerator();
    GridCell* const* begin() { return GetEnumerator().data(); }
    GridCell* const* end() { return GetEnumerator().data() + GetEnumerator().size(); }

    // True when the cell holds an entity that still exists.
    virtual bool HasEntity() const;
    // The entity and true when HasEntity, else none and false.
    virtual bool TryGetEntity(GridEntity*& entity) const;
    // Puts the entity on the cell: it becomes a child of the cell at the cell's centre, with no
    // rotation of its own, and refers back to the cell. None is refused with an error and the
    // cell keeps its entity.
    virtual void SetEntity(GridEntity* entity);
    // Forgets the entity; the entity itself and its reference to the cell are untouched.
    virtual void Clear();
    // An entity leaves the cell: forgotten when it is the cell's entity, else nothing changes.
    // The entity keeps its reference to the cell.
    virtual void Remove(const GridEntity* entity);

protected:
    explicit GridCell(std::uint8_t kind) : _kind(kind) {}

    engine::Ref<GridEntity> _entity;

private:
    std::uint8_t _kind = 0;
    engine::Int2 _gridPosition{0, 0};
    GridCell* _self = this;
};

}  // namespace _LMR
