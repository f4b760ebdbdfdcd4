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
// Whether a path exists at all does not depend on those preferences: FloodFrom marks every node
// that can reach a given end in one breadth-first pass, after which HasPathFrom answers for any
// start exactly what FindPath to that end would, without searching.
//
// Working memory lives in flat arrays over the grid padded with a blocked frame (so neighbours
// need no bounds test); each search or flood bumps a generation number instead of clearing them.
// Nothing is allocated once the pathfinder exists, as long as the caller reuses its path vector.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "framework/pathfinding/PathfindingGrid.h"

namespace _LMR {

class Pathfinding {
public:
    static constexpr int MOVE_STRAIGHT_COST = 1;
    static constexpr int MOVE_DIAGONAL_COST = 2;

    // A grid of width x height nodes of size 1 with node (0, 0)'s outer corner at originPosition.
    Pathfinding(int width, int height, engine::Vec3 originPosition);
    ~Pathfinding();
    Pathfinding(const Pathfinding&) = delete;
    Pathfinding& operator=(const Pathfinding&) = delete;

    // The current scene's pathfinder, or null: the grid manager registers the one of its current
    // part as a service of its scene (a component asks its own scene: GetScene().Service<Pathfinding>()).
    static Pathfinding* Instance();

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

    // Marks every node from which a four-direction search reaches node (endX, endY) with the
    // current walkability. Later walkability changes are not seen until the next flood.
    void FloodFrom(int endX, int endY);
    // The same for the node under a world point.
    void FloodFrom(engine::Vec3 endWorldPosition);
    // After a flood: exactly whether FindPath from (startX, startY) to the flooded end (without
    // diagonals) would find a path.
    bool HasPathFrom(int startX, int startY) const;
    bool HasPathFrom(engine::Vec3 startWorldPosition) const;
    // The same for a start given by its padded index (PathfindingGrid::PaddedIndexOf), or -1 for
    // a start outside the grid, for callers that ask about many starts.
    bool HasPathFromPadded(int start) const {
        if (start < 0 || _floodEnd < 0) return false;
        if (start == _floodEnd) return true;
        // The start's own walkability does not count: one reached neighbour is a way out. (A
        // walkable start with a reached neighbour is itself reached.)
        const uint32_t generation = _floodGeneration;
        const int stride = _grid.PaddedWidth();
        const uint32_t* reached = _reached.data();
        return reached[start] == generation || reached[start + 1] == generation || reached[start - 1] == generation ||
               reached[start + stride] == generation || reached[start - stride] == generation;
    }

    // Diagonal steps cost MOVE_DIAGONAL_COST, straight ones MOVE_STRAIGHT_COST; on this
    // four-direction grid that is dx + dy. Also the estimate to the end.
    static int CalculateDistanceCost(int ax, int ay, int bx, int by);

private:
    static constexpr int kUnreachedCost = 99999999;
    static constexpr int kInFront = -3;  // heapSlot of the node held in front of the heap
    static constexpr int kNoStep = 4;    // lastStep of the start: it was not reached by a step

    // Per-node search state, valid only when the node's stamp says the current search reached
    // it. Stamps sit in their own small array: the test "seen in this search? closed?" is the
    // one made for every neighbour.
    struct SearchNode {
        int gCost = kUnreachedCost;
        int cameFrom = -1;  // padded index
        int heapSlot = -1;  // position in the open heap, -1 when not in it, kInFront
        int x = 0;          // grid position
        int y = 0;
        int lastStep = 0;  // Direction4 of the step from cameFrom, kNoStep for the start
    };
    // Neighbours to try, as padded index offsets, in the order they are tried, with the step each
    // one is (its Direction4 and grid offset).
    struct PaddedOrder {
        int count = 0;
        int offsets[4] = {};
        int steps[4] = {};
        int dx[4] = {};
        int dy[4] = {};
    };
    struct HeapEntry {
        uint64_t key;
        int node;
    };

    // Padded index of grid node (x, y); the frame sits at x = -1, y = -1, width and height.
    int Padded(int x, int y) const { return _grid.PaddedIndexOf(x, y); }

    // Runs the search; the end's padded index when it is reached, else -1.
    int Search(int start, int end, bool handleDiagonals);
    uint32_t NextSearchGeneration();

    // Open set: a binary min-heap ordered by (fCost, order of opening) packed into one 64-bit
    // key, which is exactly the "first lowest cost in the order opened" rule of the search.
    // A node opened with a key below every key in the heap (most often the straight step ahead)
    // waits in front of it instead and is the next one out, so a search walking a clear way
    // barely touches the heap.
    static uint64_t OpenKey(int fCost, uint32_t openOrder) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(fCost)) << 32) | openOrder;
    }
    void OpenPush(HeapEntry entry);
    int OpenPop();
    // The node's key dropped to `key` (it keeps its order of opening).
    void OpenLower(int node, uint64_t key);
    uint64_t OpenKeyOf(int node) const;
    void HeapPush(HeapEntry entry) { HeapSiftUp(_heapSize++, entry); }
    void HeapSiftUp(int slot, HeapEntry entry);
    void HeapSiftDown(int slot, HeapEntry entry);

    PathfindingGrid _grid;
    // By region of the column (centre, left, right) and by last step (Direction4, 4 for none).
    PaddedOrder _orders[3][5];
    std::vector<uint8_t> _regionOfColumn;  // the first index of _orders, by x
    std::vector<SearchNode> _search;       // per padded node
    // Per padded node: _generation when reached by the current search, _generation + 1 once
    // expanded (closed), anything else when untouched.
    std::vector<uint32_t> _stamps;
    std::vector<HeapEntry> _heap;  // sized for every node at once
    int _heapSize = 0;
    HeapEntry _front{0, -1};  // node -1: nobody waits in front
    uint32_t _generation = 0;
    uint32_t _nextOpenOrder = 0;
    std::vector<PathNode*> _nodeScratch;  // for the world-position search

    // Flood: padded nodes stamped with the flood's generation can reach its end.
    std::vector<uint32_t> _reached;
    std::vector<int> _queue;
    uint32_t _floodGeneration = 0;
    int _floodEnd = -1;  // padded index of the flooded end, -1 outside the grid
};

}  // namespace _LMR
