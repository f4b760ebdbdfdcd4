#pragma once
// One node of the pathfinding grid: its place and whether characters may walk through it.
// The search keeps its costs and predecessors in the pathfinder's own buffers, not here, so a
// search never has to visit the nodes it does not reach.
#include <string>

namespace _LMR {

class PathfindingGrid;

class PathNode {
public:
    PathNode(PathfindingGrid& grid, int x, int y) : grid(&grid), x(x), y(y) {}

    PathfindingGrid* grid;  // the owning grid
    int x;
    int y;
    // Read it freely; change it with SetIsWalkable, which also keeps the searches' copy in step.
    bool isWalkable = true;

    // Stores the flag and tells the grid that this node changed.
    void SetIsWalkable(bool walkable);

    // "x,y", e.g. "3,4".
    std::string ToString() const;
};

}  // namespace _LMR
