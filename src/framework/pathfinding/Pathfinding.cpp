#include "framework/pathfinding/Pathfinding.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/utils/Direction4.h"

namespace _LMR {

using engine::Vec3;

Pathfinding* Pathfinding::Instance() {
    const engine::Scene* scene = engine::Scene::Current();
    return scene ? scene->Service<Pathfinding>() : nullptr;
}

namespace {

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

int RegionOf(int x, int width) {
    int half = width / 2;
    if (width % 2 == 1 && x == half) return kCentre;
    return x < half ? kLeft : kRight;
}
}  // namespace

Pathfinding::Pathfinding(int width, int height, Vec3 originPosition) : _grid(width, height, 1.0f, originPosition) {
    const int stride = _grid.PaddedWidth();
    const auto padded = _grid.PaddedWalkable().size();
    _search.resize(padded);
    _stamps.assign(padded, 0);
    _heap.resize(padded);
    _reached.assign(padded, 0);
    _queue.resize(padded);

    // The base order with the straight continuation moved to the front. The way back (to the node
    // this one was reached from) is left out: that node was expanded before, so it is closed and
    // would be skipped without counting towards the extra cost anyway.
    for (int region = 0; region < 3; ++region)
        for (int step = 0; step <= kNoStep; ++step) {
            PaddedOrder& order = _orders[region][step];
            auto add = [&](int direction) {
                const int dx = kDx[static_cast<size_t>(direction)], dy = kDy[static_cast<size_t>(direction)];
                order.offsets[order.count] = dx + dy * stride;
                order.steps[order.count] = direction;
                order.dx[order.count] = dx;
                order.dy[order.count] = dy;
                ++order.count;
            };
            const int wayBack = step == kNoStep ? kNoStep : (step + 2) % 4;
            if (step != kNoStep) add(step);
            for (Direction4 d : kBaseOrder[static_cast<size_t>(region)])
                if (static_cast<int>(d) != step && static_cast<int>(d) != wayBack) add(static_cast<int>(d));
        }
    _regionOfColumn.resize(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) _regionOfColumn[static_cast<size_t>(x)] = static_cast<uint8_t>(RegionOf(x, width));
}

Pathfinding::~Pathfinding() = default;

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
    const int end = Search(Padded(startX, startY), Padded(endX, endY), handleDiagonals);
    if (end < 0) return false;

    // Counted first, so the caller's vector grows at most once, then filled from the end back.
    const SearchNode* nodes = _search.data();
    size_t count = 0;
    for (int n = end; n >= 0; n = nodes[n].cameFrom) ++count;
    path.resize(count);
    PathNode** slot = path.data() + count;
    PathNode* gridNodes = &_grid.NodeAt(0);
    const int width = _grid.GetWidth();
    for (int n = end; n >= 0;) {
        const SearchNode& node = nodes[n];
        *--slot = gridNodes + node.x + node.y * width;
        n = node.cameFrom;
    }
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

uint32_t Pathfinding::NextSearchGeneration() {
    _generation += 2;
    if (_generation > 0xFFFFFFF0u) {
        // Two billion searches later: start the stamps over.
        std::fill(_stamps.begin(), _stamps.end(), 0u);
        _generation = 2;
    }
    return _generation;
}

inline void Pathfinding::OpenPush(HeapEntry entry) {
    if (_front.node < 0) {
        if (_heapSize == 0 || entry.key < _heap[0].key) {
            _front = entry;
            _search[static_cast<size_t>(entry.node)].heapSlot = kInFront;
            return;
        }
    } else if (entry.key < _front.key) {
        HeapPush(_front);
        _front = entry;
        _search[static_cast<size_t>(entry.node)].heapSlot = kInFront;
        return;
    }
    HeapPush(entry);
}

inline int Pathfinding::OpenPop() {
    if (_front.node >= 0) {
        const int node = _front.node;
        _front.node = -1;
        return node;
    }
    const int node = _heap[0].node;
    if (--_heapSize > 0) HeapSiftDown(0, _heap[static_cast<size_t>(_heapSize)]);
    return node;
}

int Pathfinding::Search(int start, int end, bool handleDiagonals) {
    const uint32_t generation = NextSearchGeneration();
    const uint32_t closed = generation + 1;
    uint32_t* stamps = _stamps.data();
    const int stride = _grid.PaddedWidth();
    const uint8_t* walkable = _grid.PaddedWalkable().data();
    const uint8_t* regionOfColumn = _regionOfColumn.data();
    SearchNode* nodes = _search.data();
    _heapSize = 0;
    _front.node = -1;
    _nextOpenOrder = 0;

    const int endX = end % stride - 1;
    const int endY = end / stride - 1;
    {
        SearchNode& first = nodes[start];
        first = SearchNode{0, -1, -1, start % stride - 1, start / stride - 1, kNoStep};
        stamps[start] = generation;
        OpenPush(HeapEntry{OpenKey(std::abs(first.x - endX) + std::abs(first.y - endY), _nextOpenOrder++), start});
    }

    while (_front.node >= 0 || _heapSize > 0) {
        const int current = OpenPop();
        nodes[current].heapSlot = -1;
        stamps[current] = closed;
        if (current == end) return end;

        if (handleDiagonals) {
            engine::Log::Error("Diagonals not implemented!");
            continue;
        }

        const SearchNode& cur = nodes[current];
        const PaddedOrder& order = _orders[regionOfColumn[cur.x]][cur.lastStep];

        int extraCost = 0;  // 0, 1, 2, 3 for the first, second... open neighbour
        for (int i = 0; i < order.count; ++i) {
            const int offset = order.offsets[i];
            const int neighbour = current + offset;
            // Blocked nodes (and the frame around the grid) are passed over like closed ones.
            if (!walkable[neighbour]) continue;
            const uint32_t stamp = stamps[neighbour];
            if (stamp == closed) continue;
            SearchNode& next = nodes[neighbour];
            // A four-direction neighbour is always one straight step away.
            const int tentative = cur.gCost + MOVE_STRAIGHT_COST + extraCost;
            if (stamp != generation) {
                // First reached: opened with this cost.
                stamps[neighbour] = generation;
                const int x = cur.x + order.dx[i], y = cur.y + order.dy[i];
                next.gCost = tentative;
                next.cameFrom = current;
                next.x = x;
                next.y = y;
                next.lastStep = order.steps[i];  // its heapSlot is set as it is opened
                const int fCost = tentative + MOVE_STRAIGHT_COST * (std::abs(x - endX) + std::abs(y - endY));
                OpenPush(HeapEntry{OpenKey(fCost, _nextOpenOrder++), neighbour});
            } else if (tentative < next.gCost) {
                next.cameFrom = current;
                next.lastStep = order.steps[i];
                next.gCost = tentative;
                const int fCost = tentative + MOVE_STRAIGHT_COST * (std::abs(next.x - endX) + std::abs(next.y - endY));
                // The node keeps its place in the order of opening; only its cost drops.
                OpenLower(neighbour, OpenKey(fCost, static_cast<uint32_t>(OpenKeyOf(neighbour))));
            }
            ++extraCost;
        }
    }
    return -1;
}

uint64_t Pathfinding::OpenKeyOf(int node) const {
    const int slot = _search[static_cast<size_t>(node)].heapSlot;
    return slot == kInFront ? _front.key : _heap[static_cast<size_t>(slot)].key;
}

void Pathfinding::OpenLower(int node, uint64_t key) {
    const int slot = _search[static_cast<size_t>(node)].heapSlot;
    if (slot == kInFront) {
        _front.key = key;  // lower still: it stays in front
        return;
    }
    HeapSiftUp(slot, HeapEntry{key, node});
    if (_front.node >= 0 && _heap[0].key < _front.key) {
        // It now comes before the one in front: they change places.
        const HeapEntry front = _front;
        _front = _heap[0];
        _search[static_cast<size_t>(_front.node)].heapSlot = kInFront;
        HeapSiftDown(0, front);
    }
}

void Pathfinding::HeapSiftUp(int slot, HeapEntry entry) {
    HeapEntry* heap = _heap.data();
    SearchNode* nodes = _search.data();
    while (slot > 0) {
        const int parent = (slot - 1) / 2;
        if (heap[parent].key <= entry.key) break;
        heap[slot] = heap[parent];
        nodes[heap[slot].node].heapSlot = slot;
        slot = parent;
    }
    heap[slot] = entry;
    nodes[entry.node].heapSlot = slot;
}

void Pathfinding::HeapSiftDown(int slot, HeapEntry entry) {
    HeapEntry* heap = _heap.data();
    SearchNode* nodes = _search.data();
    const int count = _heapSize;
    while (true) {
        int child = 2 * slot + 1;
        if (child >= count) break;
        if (child + 1 < count && heap[child + 1].key < heap[child].key) ++child;
        if (entry.key <= heap[child].key) break;
        heap[slot] = heap[child];
        nodes[heap[slot].node].heapSlot = slot;
        slot = child;
    }
    heap[slot] = entry;
    nodes[entry.node].heapSlot = slot;
}

// ---- Flood ----

void Pathfinding::FloodFrom(int endX, int endY) {
    if (++_floodGeneration == 0) {
        std::fill(_reached.begin(), _reached.end(), 0u);
        _floodGeneration = 1;
    }
    _floodEnd = -1;
    if (!_grid.IsInside(endX, endY)) return;
    const int end = Padded(endX, endY);
    _floodEnd = end;
    const uint8_t* walkable = _grid.PaddedWalkable().data();
    if (!walkable[end]) return;  // only the end itself can be reached then, from itself

    const uint32_t generation = _floodGeneration;
    const int stride = _grid.PaddedWidth();
    uint32_t* reached = _reached.data();
    int* queue = _queue.data();
    int head = 0, tail = 0;
    reached[end] = generation;
    queue[tail++] = end;
    while (head < tail) {
        const int node = queue[head++];
        for (const int next : {node + 1, node - 1, node + stride, node - stride}) {
            if (walkable[next] && reached[next] != generation) {
                reached[next] = generation;
                queue[tail++] = next;
            }
        }
    }
}

void Pathfinding::FloodFrom(Vec3 endWorldPosition) {
    int x, y;
    _grid.GetXY(endWorldPosition, x, y);
    FloodFrom(x, y);
}

bool Pathfinding::HasPathFrom(int startX, int startY) const {
    return HasPathFromPadded(_grid.IsInside(startX, startY) ? Padded(startX, startY) : -1);
}

bool Pathfinding::HasPathFrom(Vec3 startWorldPosition) const {
    int x, y;
    _grid.GetXY(startWorldPosition, x, y);
    return HasPathFrom(x, y);
}

}  // namespace _LMR
