/*
 * Sets the node's flag, then the grid's padded copy, and only then raises the change, so listeners
 * see both updated.
 */
#include "framework/pathfinding/PathNode.h"

#include <fmt/format.h>

#include "framework/pathfinding/PathfindingGrid.h"

namespace _LMR {

void PathNode::SetIsWalkable(bool walkable) {
    isWalkable = walkable;
    grid->NoteWalkable(x, y, walkable);
    grid->TriggerGridObjectChanged(x, y);
}

std::string PathNode::ToString() const { return fmt::format("{},{}", x, y); }

}  // namespace _LMR
