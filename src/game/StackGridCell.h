#pragma once
// A cell of the stack game. It holds a stack of characters, one per layer, bottom first in the
// order they arrived; or a single obstacle (box, pipe, wall) in the slot it inherits. When it
// holds both, the stack wins every query.
//
// A character's height in the stack is fixed by the layer it was added on, not by its place in
// the list: a tower keeps its shape while its lower characters leave.
#include <cstdint>
#include <span>
#include <vector>

#include "framework/grid/GridCell.h"
#include "framework/grid/GridEntity.h"

class StackCharacter;

class StackGridCell : public _LMR::GridCell {
public:
    using EntityList = std::vector<_LMR::GridEntity*>;

    static constexpr std::uint8_t kKind = 1;
    StackGridCell() : GridCell(kKind) {}
    // The board's cell as a stacked cell, or none (none given, or another kind of cell).
    static StackGridCell* From(_LMR::GridCell* cell) {
        return cell != nullptr && cell->Kind() == kKind ? static_cast<StackGridCell*>(cell) : nullptr;
    }
    static const StackGridCell* From(const _LMR::GridCell* cell) {
        return cell != nullptr && cell->Kind() == kKind ? static_cast<const StackGridCell*>(cell) : nullptr;
    }

    // True when the stack is not empty; the obstacle slot does not count.
    bool HasEntity() const override;
    // The bottom character when there is a stack, else the obstacle when one is set and alive.
    bool TryGetEntity(_LMR::GridEntity*& entity) const override;
    // The stack itself (not a copy: it changes as characters come and go) when it is not empty.
    bool TryGetEntities(const EntityList*& entities) const;
    // The stack, bottom first (empty when there is none).
    const EntityList& Entities() const { return _entities; }

    // Puts a character on the stack at the height of `layer`: it becomes a child of the cell at
    // (0, inactive gap x layer, 0) and learns its heights and collider offset for that layer.
    // None is refused with an error.
    void AddEntity(StackCharacter* entity, int layer);
    // Takes the first occurrence of the character off the stack; its cell reference stays.
    void Remove(const _LMR::GridEntity* character) override;
    // Empties the stack and forgets the obstacle (also when the cell goes back to the pool).
    void Clear() override;

private:
    // Created once, never replaced. Only characters are put in it.
    EntityList _entities;
};
