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
    _heap.resize(4 * padded + 1);
    _backwards.resize(padded);
    _reached.assign(padded, 0);
    _leaves.assign(padded, 0);
    _queue.resize(padded);

    // The base order with the straight continuation moved to the front, and the way back (to the
    // node this one was reached from) last: that node was expanded before, so it is closed and is
    // skipped without counting towards the extra cost. For the start, whose stamp is closed when
    // it is expanded, the fourth place looks at the start itself instead.
    for (int region = 0; region < 3; ++region)
        for (int step = 0; step <= kNoStep; ++step) {
            PaddedOrder& order = _orders[region * 5 + step];
            int count = 0;
            auto add = [&](int direction) {
                const int dx = kDx[static_cast<size_t>(direction)], dy = kDy[static_cast<size_t>(direction)];
                order.neighbours[count++] = NeighbourStep{dx + dy * stride, direction};
            };
            const int wayBack = step == kNoStep ? kNoStep : (step + 2) % 4;
            if (step != kNoStep) add(step);
            for (Direction4 d : kBaseOrder[static_cast<size_t>(region)])
                if (static_cast<int>(d) != step && static_cast<int>(d) != wayBack) add(static_cast<int>(d));
            if (step != kNoStep) add(wayBack);
        }
    _places.resize(padded);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            _places[static_cast<size_t>(Padded(x, y))] = NodePlace{x, y, _grid.IndexOf(x, y), 5 * RegionOf(x, width)};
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

    // Read back from the end once, then handed over in walking order.
    const SearchNode* nodes = _search.data();
    const NodePlace* places = _places.data();
    PathNode* gridNodes = &_grid.NodeAt(0);
    PathNode** backwards = _backwards.data();
    size_t count = 0;
    for (int n = end; n >= 0; n = nodes[n].cameFrom) backwards[count++] = gridNodes + places[n].gridIndex;
    path.assign(std::make_reverse_iterator(backwards + count), std::make_reverse_iterator(backwards));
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

namespace {

// The open set's heap of (key, node): a binary min-heap on the key.
template <typename Entry>
inline void SiftUp(Entry* heap, int slot, Entry entry) {
    while (slot > 0) {
        const int parent = (slot - 1) / 2;
        if (heap[parent].key <= entry.key) break;
        heap[slot] = heap[parent];
        slot = parent;
    }
    heap[slot] = entry;
}

template <typename Entry>
inline void SiftDown(Entry* heap, int count, Entry entry) {
    int slot = 0;
    while (true) {
        int child = 2 * slot + 1;
        if (child >= count) break;
        if (child + 1 < count && heap[child + 1].key < heap[child].key) ++child;
        if (entry.key <= heap[child].key) break;
        heap[slot] = heap[child];
        slot = child;
    }
    heap[slot] = entry;
}

}  // namespace

int Pathfinding::Search(int start, int end, bool handleDiagonals) {
    const uint32_t generation = NextSearchGeneration();
    const uint32_t closed = generation + 1;
    uint32_t* const stamps = _stamps.data();
    const uint8_t* const walkable = _grid.PaddedWalkable().data();
    SearchNode* const nodes = _search.data();
    const NodePlace* const places = _places.data();
    const PaddedOrder* const orders = _orders;
    HeapEntry* const heap = _heap.data();

    // The open set is the heap plus one entry held in front of it: a node opened with a key below
    // every key in the heap (most often the straight step ahead) waits there and is the next one
    // out, so a search walking a clear way barely touches the heap. A node whose cost drops is
    // pushed again with its lower key (it keeps its order of opening); the entry it had comes out
    // later, when the node is closed, and is passed over. So nodes come out exactly in the order
    // of their current keys.
    int heapSize = 0;
    HeapEntry front{0, -1};  // node -1: nobody waits in front
    auto push = [&](HeapEntry entry) {
        if (front.node < 0) {
            if (heapSize == 0 || entry.key < heap[0].key) {
                front = entry;
                return;
            }
        } else if (entry.key < front.key) {
            std::swap(entry, front);
        }
        SiftUp(heap, heapSize++, entry);
    };
    uint32_t nextOpenOrder = 0;

    const int endX = places[end].x;
    const int endY = places[end].y;
    {
        const NodePlace& place = places[start];
        nodes[start] = SearchNode{0, -1, nextOpenOrder, place.orders + kNoStep};
        stamps[start] = generation;
        push(HeapEntry{OpenKey(std::abs(place.x - endX) + std::abs(place.y - endY), nextOpenOrder++), start});
    }

    while (front.node >= 0 || heapSize > 0) {
        int current;
        if (front.node >= 0) {
            current = front.node;
            front.node = -1;
        } else {
            current = heap[0].node;
            if (--heapSize > 0) SiftDown(heap, heapSize, heap[heapSize]);
            if (stamps[current] == closed) continue;  // an entry left behind by a lowered cost
        }
        stamps[current] = closed;
        if (current == end) return end;

        if (handleDiagonals) {
            engine::Log::Error("Diagonals not implemented!");
            continue;
        }

        const SearchNode cur = nodes[current];
        const PaddedOrder& order = orders[cur.order];

        int extraCost = 0;  // 0, 1, 2, 3 for the first, second... open neighbour
        for (const NeighbourStep& step : order.neighbours) {
            const int neighbour = current + step.offset;
            // Blocked nodes (and the frame around the grid) are passed over like closed ones.
            const uint32_t stamp = stamps[neighbour];
            if ((walkable[neighbour] == 0) | (stamp == closed)) continue;
            SearchNode& next = nodes[neighbour];
            // A four-direction neighbour is always one straight step away.
            const int tentative = cur.gCost + MOVE_STRAIGHT_COST + extraCost;
            ++extraCost;
            if (stamp == generation && tentative >= next.gCost) continue;
            const NodePlace& place = places[neighbour];
            const int fCost = tentative + MOVE_STRAIGHT_COST * (std::abs(place.x - endX) + std::abs(place.y - endY));
            uint32_t openOrder;
            if (stamp != generation) {
                // First reached: opened with this cost.
                stamps[neighbour] = generation;
                openOrder = nextOpenOrder++;
                next.openOrder = openOrder;
            } else {
                openOrder = next.openOrder;  // it keeps its place in the order of opening
            }
            next.gCost = tentative;
            next.cameFrom = current;
            next.order = place.orders + step.step;
            push(HeapEntry{OpenKey(fCost, openOrder), neighbour});
        }
    }
    return -1;
}

// ---- Flood ----

void Pathfinding::FloodFrom(int endX, int endY) {
    if (++_floodGeneration == 0) {
        std::fill(_reached.begin(), _reached.end(), 0u);
        std::fill(_leaves.begin(), _leaves.end(), 0u);
        _floodGeneration = 1;
    }
    if (!_grid.IsInside(endX, endY)) return;
    const int end = Padded(endX, endY);
    const uint32_t generation = _floodGeneration;
    uint32_t* leaves = _leaves.data();
    leaves[end] = generation;  // a search from the end itself finds it at once
    const uint8_t* walkable = _grid.PaddedWalkable().data();
    if (!walkable[end]) return;  // only the end itself can be reached then, from itself

    // A search leaves a start by any neighbour that reaches the end, whatever the start itself
    // holds: so every neighbour of a reached node has a path (a reached node is the neighbour of
    // the one it was reached from).
    const int stride = _grid.PaddedWidth();
    uint32_t* reached = _reached.data();
    int* queue = _queue.data();
    int head = 0, tail = 0;
    reached[end] = generation;
    queue[tail++] = end;
    while (head < tail) {
        const int node = queue[head++];
        for (const int next : {node + 1, node - 1, node + stride, node - stride}) {
            leaves[next] = generation;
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
