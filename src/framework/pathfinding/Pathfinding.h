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
    bool HasPathFromPadded(int start) const { return Answers().HasPathFromPadded(start); }
    // The last flood's answers by padded index, to ask about many starts without going back to
    // the pathfinder each time; valid until the next flood.
    struct FloodAnswers {
        const uint32_t* leaves;
        uint32_t generation;
        bool HasPathFromPadded(int start) const { return start >= 0 && HasPathFromInside(start); }
        // The same for a padded index known to be one (kNowhere for a start outside the grid).
        bool HasPathFromInside(int start) const { return leaves[static_cast<size_t>(start)] == generation; }
    };
    // A padded index that no flood ever marks (the frame's first corner, next to no node of the
    // grid): a start there has no path, like a start outside the grid.
    static constexpr int kNowhere = 0;
    FloodAnswers Answers() const { return FloodAnswers{_leaves.data(), _floodGeneration}; }

    // Diagonal steps cost MOVE_DIAGONAL_COST, straight ones MOVE_STRAIGHT_COST; on this
    // four-direction grid that is dx + dy. Also the estimate to the end.
    static int CalculateDistanceCost(int ax, int ay, int bx, int by);

private:
    static constexpr int kNoStep = 4;  // the step that reached the start: none

    // Per-node search state, valid only when the node's stamp says the current search reached
    // it. Stamps sit in their own small array: the test "seen in this search? closed?" is the
    // one made for every neighbour.
    struct SearchNode {
        int gCost = 0;
        int cameFrom = -1;       // padded index
        uint32_t openOrder = 0;  // when it was opened: the second half of its open key
        int order = 0;           // index into _orders: its column's region and the step that reached it
    };
    // What never changes about a padded node: its grid position and node, and which neighbour
    // orders its column uses (the region's first index into _orders).
    struct NodePlace {
        int x = 0;
        int y = 0;
        int gridIndex = 0;
        int orders = 0;
    };
    // The four neighbours in the order they are tried: each as its padded index offset and the
    // step it is (Direction4).
    struct NeighbourStep {
        int offset;
        int step;
    };
    struct alignas(32) PaddedOrder {
        NeighbourStep neighbours[4];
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
    static uint64_t OpenKey(int fCost, uint32_t openOrder) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(fCost)) << 32) | openOrder;
    }

    PathfindingGrid _grid;
    // By region of the column (centre, left, right) and by last step (Direction4, 4 for none).
    PaddedOrder _orders[3 * 5];
    std::vector<NodePlace> _places;   // per padded node
    std::vector<SearchNode> _search;  // per padded node
    // Per padded node: _generation when reached by the current search, _generation + 1 once
    // expanded (closed), anything else when untouched.
    std::vector<uint32_t> _stamps;
    // Room for every entry a search can push: each node once as it is opened and once more each
    // time a neighbour's expansion lowers its cost (at most four times).
    std::vector<HeapEntry> _heap;
    uint32_t _generation = 0;
    std::vector<PathNode*> _nodeScratch;  // for the world-position search
    std::vector<PathNode*> _backwards;    // a found path from its end back, sized for every node

    // Flood: padded nodes stamped with the flood's generation in _reached can reach its end; in
    // _leaves, the nodes a search starting there would leave by: the end and every neighbour of a
    // reached node.
    std::vector<uint32_t> _reached;
    std::vector<uint32_t> _leaves;
    std::vector<int> _queue;
    uint32_t _floodGeneration = 1;  // above every stamp: before the first flood nothing has a path
};

}  // namespace _LMR
