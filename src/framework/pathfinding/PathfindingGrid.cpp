/*
 * Keeps walkability twice: in the nodes, which callers reach by pointer, and in a padded byte
 * array, which searches read. SetGridObject writes both before the change event is raised. World
 * points are turned into cells first, and a cell outside the grid gives null or changes nothing.
 */
#include "framework/pathfinding/PathfindingGrid.h"

#include <algorithm>

#include "framework/utils/Maths.h"

namespace _LMR {

using engine::Vec3;

PathfindingGrid::PathfindingGrid(int width, int height, float cellSize, Vec3 originPosition)
    : _width(std::max(width, 0)), _height(std::max(height, 0)), _cellSize(cellSize), _originPosition(originPosition) {
    // The vector never grows after this constructor, so node pointers handed out stay valid as
    // long as the grid.
    _nodes.reserve(static_cast<size_t>(_width) * static_cast<size_t>(_height));
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) _nodes.emplace_back(*this, x, y);
    // Starts all blocked; the loop below opens only the inside, so the frame stays 0: a 3x2 grid
    // gets 5x4 bytes, 6 of them open.
    _paddedWalkable.assign(static_cast<size_t>(_width + 2) * static_cast<size_t>(_height + 2), 0);
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) NoteWalkable(x, y, true);
}

Vec3 PathfindingGrid::GetWorldPosition(int x, int y) const {
    return _originPosition +
           Vec3((static_cast<float>(x) + 0.5f) * _cellSize, 0.0f, (static_cast<float>(y) + 0.5f) * _cellSize);
}

void PathfindingGrid::GetXY(Vec3 worldPosition, int& x, int& y) const {
    // Rounding down matters before the origin: -0.3 cells gives -1, outside the grid, where
    // truncation would give 0.
    x = Maths::FloorToInt((worldPosition.x - _originPosition.x) / _cellSize);
    y = Maths::FloorToInt((worldPosition.z - _originPosition.z) / _cellSize);
}

PathNode* PathfindingGrid::GetGridObject(int x, int y) {
    return IsInside(x, y) ? &_nodes[static_cast<size_t>(IndexOf(x, y))] : nullptr;
}

const PathNode* PathfindingGrid::GetGridObject(int x, int y) const {
    return IsInside(x, y) ? &_nodes[static_cast<size_t>(IndexOf(x, y))] : nullptr;
}

PathNode* PathfindingGrid::GetGridObject(Vec3 worldPosition) {
    int x, y;
    GetXY(worldPosition, x, y);
    return GetGridObject(x, y);
}

void PathfindingGrid::SetGridObject(int x, int y, const PathNode& value) {
    PathNode* node = GetGridObject(x, y);
    if (!node) return;
    node->isWalkable = value.isWalkable;
    NoteWalkable(x, y, value.isWalkable);
    TriggerGridObjectChanged(x, y);
}

void PathfindingGrid::SetGridObject(Vec3 worldPosition, const PathNode& value) {
    int x, y;
    GetXY(worldPosition, x, y);
    SetGridObject(x, y, value);
}

void PathfindingGrid::TriggerGridObjectChanged(int x, int y) {
    if (OnGridObjectChanged.HasSubscribers()) OnGridObjectChanged.Raise(*this, OnGridObjectChangedEventArgs{x, y});
}

int PathfindingGrid::GetXPositionType(int position) const {
    int half = _width / 2;
    // Width 5 has half 2: columns 0 and 1 give -1, 2 gives 0, 3 and 4 give 1.
    if (position < half) return -1;
    if (_width % 2 == 1 && position == half) return 0;
    return 1;
}

}  // namespace _LMR
