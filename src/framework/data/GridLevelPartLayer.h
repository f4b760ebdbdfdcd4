#pragma once
// One layer of a grid level part, as stored: per cell (in reading order, top text row first) the
// entity type standing there and, for boxes and pipes, the characters they hold.
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace _LMR {

class GridEntityType;

struct GridLevelPartLayer {
    // An ordered group of character types: a box's contents, or one release of a pipe.
    struct Group {
        Group() = default;
        explicit Group(std::vector<const GridEntityType*> types) : entityTypes(std::move(types)) {}
        friend bool operator==(const Group&, const Group&) = default;

        std::vector<const GridEntityType*> entityTypes;
    };

    // What one cell of this layer holds for a box or pipe standing there.
    struct Groups {
        Groups() = default;
        explicit Groups(Group group) { groups.push_back(std::move(group)); }
        friend bool operator==(const Groups&, const Groups&) = default;

        std::vector<Group> groups;
        // For a pipe: the way it faces; its output cell is the pipe's cell plus this step.
        engine::Int2 direction{0, 0};
    };

    // One entry per cell; nullptr means nothing on this layer of that cell.
    std::vector<const GridEntityType*> typeSpawnData;
    // One entry per cell, same order.
    std::vector<Groups> pendingTypeSpawnData;
};

}  // namespace _LMR
