#include "framework/pathfinding/Pathfinding.h"

#include <array>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "framework/utils/Direction4.h"

namespace _LMR {

using engine::Vec3;

Pathfinding* Pathfinding::s_instance = nullptr;
// Tests start without a current pathfinder; the objects themselves belong to their owners.
engine::ResetHook Pathfinding::s_resetInstance([] { s_instance = nullptr; });

namespace {
constexpr int kNoStep = 4;  // the node was not reached by a step (the start)

// Offsets by Direction4 value: Up, Right, Down, Left.
constexpr std::array<int, 4> kDx = {0, 1, 0, -1};
constexpr std::array<int, 4> kDy = {1, 0, -1, 0};

using Order = std::array<Direction4, 4>;

// Where a column lies decides the base order: towards the nearer side edge first.
enum Region { kCentre = 0, kLeft = 1, kRight = 2 };
constexpr std::array<Order, 3> kBaseOrder = {{
    {Direction4::Down, Direction4::Right, Direction4::Left, Direction4::Up},
    {Direction4::Left, Direction4::Down, Direction4::Right, Direction4::Up},
    {Direction4::Right, Direction4::Down, Direction4::Left, Direction4::Up},
}};

// The neighbours of a node to try, as offsets, in the order they are tried.
struct NeighbourOrder {
    int count = 0;
    std::array<int, 4> dx{};
    std::array<int, 4> dy{};
};

// The base order with the straight continuation moved to the front. The way back (to the node
// this one was reached from) is left out: that node was expanded before, so it is closed and
// would be skipped without counting towards the extra cost anyway.
constexpr NeighbourOrder MakeOrder(const Order& base, int lastStep) {
    NeighbourOrder order;
    auto add = [&order](int direction) {
        order.dx[static_cast<size_t>(order.count)] = kDx[static_cast<size_t>(direction)];
        order.dy[static_cast<size_t>(order.count)] = kDy[static_cast<size_t>(direction)];
        ++order.count;
    };
    const int wayBack = lastStep == kNoStep ? kNoStep : (lastStep + 2) % 4;
    if (lastStep != kNoStep) add(lastStep);
    for (Direction4 d : base)
        if (static_cast<int>(d) != lastStep && static_cast<int>(d) != wayBack) add(static_cast<int>(d));
    return order;
}

constexpr std::array<std::array<NeighbourOrder, 5>, 3> BuildOrders() {
    std::array<std::array<NeighbourOrder, 5>, 3> table{};
    for (int region = 0; region < 3; ++region)
        for (int step = 0; step <= kNoStep; ++step)
            table[static_cast<size_t>(region)][static_cast<size_t>(step)] =
                MakeOrder(kBaseOrder[static_cast<size_t>(region)], step);
    return table;
}
constexpr auto kNeighbourOrders = BuildOrders();

int RegionOf(int x, int width) {
    int half = width / 2;
    if (width % 2 == 1 && x == half) return kCentre;
    return x < half ? kLeft : kRight;
}

// CalculateDistanceCost without diagonal steps: with costs 2 and 1 it is exactly dx + dy.
int StraightDistance(int ax, int ay, int bx, int by) {
    static_assert(Pathfinding::MOVE_DIAGONAL_COST == 2 * Pathfinding::MOVE_STRAIGHT_COST);
    return Pathfinding::MOVE_STRAIGHT_COST * (std::abs(ax - bx) + std::abs(ay - by));
}

int StepDirection(int dx, int dy) {
    if (dx == 0 && dy == 1) return static_cast<int>(Direction4::Up);
    if (dx == 1 && dy == 0) return static_cast<int>(Direction4::Right);
    if (dx == -1 && dy == 0) return static_cast<int>(Direction4::Left);
    return static_cast<int>(Direction4::Down);
}
}  // namespace

Pathfinding::Pathfinding(int width, int height, Vec3 originPosition) : _grid(width, height, 1.0f, originPosition) {
    const auto count = static_cast<size_t>(_grid.NodeCount());
    _search.resize(count);
    _touched.reserve(count);
    _heapKeys.reserve(count);
    _heapNodes.reserve(count);
    s_instance = this;
}

Pathfinding::~Pathfinding() {
    if (s_instance == this) s_instance = nullptr;
}

int Pathfinding::CalculateDistanceCost(int ax, int ay, int bx, int by) {
    int dx = std::abs(ax - bx);
    int dy = std::abs(ay - by);
    int diagonal = dx < dy ? dx : dy;
    return MOVE_DIAGONAL_COST * diagonal + MOVE_STRAIGHT_COST * std::abs(dx - dy);
}

bool Pathfinding::FindPath(int startX, int startY, int endX, int endY, bool handleDiagonals,
                           std::vector<PathNode*>& path) {
    path.clear();
    if (!_grid.IsInside(startX, startY) || !_grid.IsInside(endX, endY)) return false;
    int end = Search(_grid.IndexOf(startX, startY), _grid.IndexOf(endX, endY), handleDiagonals);
    if (end < 0) return false;

    size_t length = 0;
    for (int n = end; n >= 0; n = _search[static_cast<size_t>(n)].cameFrom) ++length;
    path.resize(length);
    size_t slot = length;
    for (int n = end; n >= 0; n = _search[static_cast<size_t>(n)].cameFrom) path[--slot] = &_grid.NodeAt(n);
    return true;
}

bool Pathfinding::FindPath(Vec3 startWorldPosition, Vec3 endWorldPosition, std::vector<Vec3>& path,
                           bool handleDiagonals) {
    path.clear();
    int startX, startY, endX, endY;
    _grid.GetXY(startWorldPosition, startX, startY);
    _grid.GetXY(endWorldPosition, endX, endY);
    if (!FindPath(startX, startY, endX, endY, handleDiagonals, _nodeScratch)) return false;
    path.reserve(_nodeScratch.size());
    for (const PathNode* node : _nodeScratch) path.push_back(_grid.GetWorldPosition(node->x, node->y));
    return true;
}

std::optional<std::vector<Vec3>> Pathfinding::FindPath(Vec3 startWorldPosition, Vec3 endWorldPosition,
                                                       bool handleDiagonals) {
    std::vector<Vec3> path;
    if (!FindPath(startWorldPosition, endWorldPosition, path, handleDiagonals)) return std::nullopt;
    return path;
}

void Pathfinding::BeginSearch() {
    for (int node : _touched) _search[static_cast<size_t>(node)] = SearchNode{};
    _touched.clear();
    _heapKeys.clear();
    _heapNodes.clear();
    _nextOpenOrder = 0;
}

int Pathfinding::Search(int start, int end, bool handleDiagonals) {
    BeginSearch();
    const int width = _grid.GetWidth();
    const PathNode& endNode = _grid.NodeAt(end);

    {
        const PathNode& startNode = _grid.NodeAt(start);
        _search[static_cast<size_t>(start)].gCost = 0;
        HeapPush(start, CalculateDistanceCost(startNode.x, startNode.y, endNode.x, endNode.y));
    }

    while (!_heapNodes.empty()) {
        const int current = HeapPop();
        if (current == end) return end;
        SearchNode& cur = _search[static_cast<size_t>(current)];
        cur.closed = true;

        if (handleDiagonals) {
            engine::Log::Error("Diagonals not implemented!");
            continue;
        }

        const PathNode& node = _grid.NodeAt(current);
        int lastStep = kNoStep;
        if (cur.cameFrom >= 0) {
            const PathNode& from = _grid.NodeAt(cur.cameFrom);
            lastStep = StepDirection(node.x - from.x, node.y - from.y);
        }
        const NeighbourOrder& order =
            kNeighbourOrders[static_cast<size_t>(RegionOf(node.x, width))][static_cast<size_t>(lastStep)];

        int extraCost = 0;  // 0, 1, 2, 3 for the first, second... open neighbour
        for (int i = 0; i < order.count; ++i) {
            const int nx = node.x + order.dx[static_cast<size_t>(i)];
            const int ny = node.y + order.dy[static_cast<size_t>(i)];
            if (!_grid.IsInside(nx, ny)) continue;
            const int neighbour = _grid.IndexOf(nx, ny);
            SearchNode& next = _search[static_cast<size_t>(neighbour)];
            // Closed and blocked neighbours are passed over alike. (Walkability cannot change
            // during a search, so a blocked node needs no closed mark of its own.)
            if (next.closed | !_grid.NodeAt(neighbour).isWalkable) continue;
            // A four-direction neighbour is always one straight step away.
            const int tentative = cur.gCost + MOVE_STRAIGHT_COST + extraCost;
            if (tentative < next.gCost) {
                next.cameFrom = current;
                next.gCost = tentative;
                const int fCost = tentative + StraightDistance(nx, ny, endNode.x, endNode.y);
                if (next.heapSlot < 0) HeapPush(neighbour, fCost);
                else HeapLowerCost(neighbour, fCost);
            }
            ++extraCost;
        }
    }
    return -1;
}

void Pathfinding::HeapPlace(int slot, uint64_t key, int node) {
    _heapKeys[static_cast<size_t>(slot)] = key;
    _heapNodes[static_cast<size_t>(slot)] = node;
    _search[static_cast<size_t>(node)].heapSlot = slot;
}

void Pathfinding::HeapPush(int node, int fCost) {
    // Every node enters the open set at most once per search: remember it for the reset.
    _touched.push_back(node);
    _heapKeys.push_back(0);
    _heapNodes.push_back(node);
    HeapSiftUp(static_cast<int>(_heapNodes.size()) - 1, OpenKey(fCost, _nextOpenOrder++), node);
}

void Pathfinding::HeapLowerCost(int node, int fCost) {
    // The node keeps its place in the order of opening; only its cost drops.
    const int slot = _search[static_cast<size_t>(node)].heapSlot;
    const auto openOrder = static_cast<uint32_t>(_heapKeys[static_cast<size_t>(slot)]);
    HeapSiftUp(slot, OpenKey(fCost, openOrder), node);
}

int Pathfinding::HeapPop() {
    const int top = _heapNodes.front();
    const uint64_t lastKey = _heapKeys.back();
    const int lastNode = _heapNodes.back();
    _heapKeys.pop_back();
    _heapNodes.pop_back();
    _search[static_cast<size_t>(top)].heapSlot = -1;
    if (!_heapNodes.empty()) HeapSiftDown(0, lastKey, lastNode);
    return top;
}

void Pathfinding::HeapSiftUp(int slot, uint64_t key, int node) {
    while (slot > 0) {
        const int parent = (slot - 1) / 2;
        const uint64_t parentKey = _heapKeys[static_cast<size_t>(parent)];
        if (parentKey <= key) break;
        HeapPlace(slot, parentKey, _heapNodes[static_cast<size_t>(parent)]);
        slot = parent;
    }
    HeapPlace(slot, key, node);
}

void Pathfinding::HeapSiftDown(int slot, uint64_t key, int node) {
    const int count = static_cast<int>(_heapNodes.size());
    while (true) {
        int child = 2 * slot + 1;
        if (child >= count) break;
        if (child + 1 < count && _heapKeys[static_cast<size_t>(child + 1)] < _heapKeys[static_cast<size_t>(child)])
            ++child;
        const uint64_t childKey = _heapKeys[static_cast<size_t>(child)];
        if (key <= childKey) break;
        HeapPlace(slot, childKey, _heapNodes[static_cast<size_t>(child)]);
        slot = child;
    }
    HeapPlace(slot, key, node);
}

}  // namespace _LMR
