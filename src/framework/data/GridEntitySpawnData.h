#pragma once
// A request to create one entity in a cell of the board: what the level part lists at its start,
// and what boxes and pipes ask for when they let their characters out.
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "framework/data/EntitySpawnData.h"
#include "framework/data/GridEntityType.h"
#include "framework/data/GridLevelPartLayer.h"

namespace _LMR {

struct GridEntitySpawnData : EntitySpawnData {
    using TypeList = std::vector<const GridEntityType*>;
    using GroupList = std::vector<GridLevelPartLayer::Group>;

    explicit GridEntitySpawnData(const GridEntityType* entityType) : EntitySpawnData(entityType), type(entityType) {}

    GridEntitySpawnData(const GridEntityType* entityType, engine::Int2 cellPosition, int cellLayer,
                        bool fromOther = false, std::optional<TypeList> stackTypes = std::nullopt,
                        std::optional<GroupList> pipeGroups = std::nullopt, engine::Int2 orientation = {0, 0})
        : EntitySpawnData(entityType),
          stackEntityTypes(std::move(stackTypes)),
          pipeContent(std::move(pipeGroups)),
          pipeOrientation(orientation),
          type(entityType),
          position(cellPosition),
          layer(cellLayer),
          fromOtherEntity(fromOther) {}

    const GridEntitySpawnData* AsGrid() const override { return this; }

    // For a box: the character types inside it, bottom first.
    std::optional<TypeList> stackEntityTypes;
    // For a pipe: the groups it releases, one group per release.
    std::optional<GroupList> pipeContent;
    // For a pipe: the way it faces. For a character let out by a pipe: the way it came out.
    engine::Int2 pipeOrientation{0, 0};
    // The same asset as EntitySpawnData::type, seen as a grid type (it hides the base member).
    const GridEntityType* type;
    engine::Int2 position{0, 0};
    int layer = 0;
    // The entity comes out of another entity (a pipe) and plays its arrival.
    bool fromOtherEntity = false;
};

}  // namespace _LMR
