#pragma once
// The common base of the board's obstacles (boxes, pipes, walls): grid entities that fill the
// single obstacle slot of a stacked cell instead of joining its stack.
// GridCell first: the entity refers to its cell by handle.
#include "framework/grid/GridCell.h"
#include "framework/grid/GridEntity.h"
#include "game/StackEntityKind.h"

class StackGridEntity : public _LMR::GridEntity {
public:
    StackGridEntity() = default;

protected:
    explicit StackGridEntity(StackEntityKind kind) : GridEntity(static_cast<std::uint8_t>(kind)) {}
};
