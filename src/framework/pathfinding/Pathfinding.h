#pragma once
// Four-direction A* over the board and the ring of nodes around it. Characters search a path
// from their cell to the exit; whether one exists decides if they are ready to leave.
//
// The search looks at neighbours in a fixed order and charges each later open neighbour of a
// node one more than the one before (0, 1, 2, 3). The order starts with the straight
// continuation of the step that reached the node, then the side towards the nearer edge of the
// board, then Down, the other side, Up (the centre column of an odd-width board: Down, Right,
// Left, Up). So characters walk straight and turn towards the nearer side when routes are about
// equally long. Among open nodes of equal cost the one that was opened first is expanded first.
//
// All working memory is kept between searches: a search allocates nothing once the buffers
// have grown to the grid's size and the caller reuses its path vector.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/ProcessState.h"
#include "framework/pathfinding/PathfindingGrid.h"

namespace _LMR {

class Pathfinding {
public:
    static constexpr int MOVE_STRAIGHT_COST = 1;
    static constexpr int MOVE_DIAGONAL_COST = 2;

    // A grid of width x height nodes of size 1 with node (0, 0)'s outer corner at originPosition.
    // The newest pathfinder becomes Instance().
    Pathfinding(int width, int height, engine::Vec3 originPosition);
    ~Pathfinding();
    Pathfinding(const Pathfinding&) = delete;
    Pathfinding& operator=(const Pathfinding&) = delete;

    // The most recently created pathfinder that is still alive, or null.
    static Pathfinding* Instance() { return s_instance; }

    PathfindingGrid& GetGrid() { return _grid; }
    const PathfindingGrid& GetGrid() const { return _grid; }
    // Null outside the grid.
    PathNode* GetNode(int x, int y) { return _grid.GetGridObject(x, y); }

    // Nodes from start to end, both included, into `path` (cleared first). False, with `path`
    // empty, when start or end lies outside the grid or no path exists. The start node's own
    // walkability is never looked at; the end must be walkable unless it is the start.
    // Diagonal moves are not supported: with handleDiagonals every expansion logs
    // "Diagonals not implemented!" and finds no neighbours.
    bool FindPath(int startX, int startY, int endX, int endY, bool handleDiagonals, std::vector<PathNode*>& path);

    // As above between the nodes under two world points; the path holds node centres.
    bool FindPath(engine::Vec3 startWorldPosition, engine::Vec3 endWorldPosition, std::vector<engine::Vec3>& path,
                  bool handleDiagonals = true);
    // Convenience form that allocates its result.
    std::optional<std::vector<engine::Vec3>> FindPath(engine::Vec3 startWorldPosition, engine::Vec3 endWorldPosition,
                                                      bool handleDiagonals = true);

    // Diagonal steps cost MOVE_DIAGONAL_COST, straight ones MOVE_STRAIGHT_COST; on this
    // four-direction grid that is dx + dy. Also the estimate to the end.
    static int CalculateDistanceCost(int ax, int ay, int bx, int by);

private:
    static constexpr int kUnreachedCost = 99999999;

    // Per-node search state. Nodes a search changed are listed in _touched and put back to
    // these values when the next search begins, so a search never sweeps the whole grid.
    struct SearchNode {
        int gCost = kUnreachedCost;
        int cameFrom = -1;
        int heapSlot = -1;  // position in the open heap, -1 when not in it
        bool closed = false;
    };

    // Open set: a binary min-heap ordered by (fCost, order of opening) packed into one 64-bit
    // key, which is exactly the "first lowest cost in the order opened" rule of the search.
    // Keys and nodes sit in two parallel arrays.
    static uint64_t OpenKey(int fCost, uint32_t openOrder) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(fCost)) << 32) | openOrder;
    }

    // Runs the search; the end node's index when it is reached, else -1.
    int Search(int start, int end, bool handleDiagonals);
    void BeginSearch();

    void HeapPush(int node, int fCost);
    void HeapLowerCost(int node, int fCost);
    int HeapPop();
    // Move a hole at `slot` up or down until (key, node) fits there, then put it in.
    void HeapSiftUp(int slot, uint64_t key, int node);
    void HeapSiftDown(int slot, uint64_t key, int node);
    void HeapPlace(int slot, uint64_t key, int node);

    PathfindingGrid _grid;
    std::vector<SearchNode> _search;
    std::vector<int> _touched;
    std::vector<uint64_t> _heapKeys;
    std::vector<int> _heapNodes;
    uint32_t _nextOpenOrder = 0;
    std::vector<PathNode*> _nodeScratch;  // for the world-position search

    static Pathfinding* s_instance;
    static engine::ResetHook s_resetInstance;
};

}  // namespace _LMR
