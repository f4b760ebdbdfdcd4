#pragma once
// The rectangle of path nodes the pathfinder searches: the board plus the ring of nodes around
// it. World positions lie on the ground plane (grid x along world X, grid y along world Z).
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "framework/pathfinding/PathNode.h"

namespace _LMR {

struct OnGridObjectChangedEventArgs {
    int x;
    int y;
};

class PathfindingGrid {
public:
    // Every node starts walkable. A negative size counts as 0.
    PathfindingGrid(int width, int height, float cellSize, engine::Vec3 originPosition);
    PathfindingGrid(const PathfindingGrid&) = delete;
    PathfindingGrid& operator=(const PathfindingGrid&) = delete;

    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }
    float GetCellSize() const { return _cellSize; }
    engine::Vec3 GetOriginPosition() const { return _originPosition; }

    // Centre of node (x, y): origin + ((x + 0.5) * cellSize, 0, (y + 0.5) * cellSize).
    engine::Vec3 GetWorldPosition(int x, int y) const;
    // The node under a world point (world Y is ignored); may lie outside the grid.
    void GetXY(engine::Vec3 worldPosition, int& x, int& y) const;

    bool IsInside(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }
    // Null outside the grid.
    PathNode* GetGridObject(int x, int y);
    const PathNode* GetGridObject(int x, int y) const;
    PathNode* GetGridObject(engine::Vec3 worldPosition);

    // Copies the walkability of `value` into node (x, y) (the node keeps its own place) and
    // announces the change; nothing happens outside the grid.
    void SetGridObject(int x, int y, const PathNode& value);
    void SetGridObject(engine::Vec3 worldPosition, const PathNode& value);
    void TriggerGridObjectChanged(int x, int y);

    // Which side a column lies on: -1 left of the middle, 0 the centre column of an odd width,
    // 1 to the right (for an even width every column from width / 2 on).
    int GetXPositionType(int position) const;

    // Node index x + y * width; only for positions inside the grid.
    int IndexOf(int x, int y) const { return x + y * _width; }
    int NodeCount() const { return static_cast<int>(_nodes.size()); }

    // The walkability of every node again, row-major over the grid framed by one blocked node on
    // each side, for searches that must not test bounds: node (x, y) is at PaddedIndexOf(x, y).
    // Kept in step by PathNode::SetIsWalkable and SetGridObject (the ways to change a node).
    int PaddedWidth() const { return _width + 2; }
    int PaddedIndexOf(int x, int y) const { return (x + 1) + (y + 1) * (_width + 2); }
    const std::vector<uint8_t>& PaddedWalkable() const { return _paddedWalkable; }
    void NoteWalkable(int x, int y, bool walkable) {
        _paddedWalkable[static_cast<size_t>(PaddedIndexOf(x, y))] = walkable ? 1 : 0;
    }
    const PathNode& NodeAt(int index) const { return _nodes[static_cast<size_t>(index)]; }
    PathNode& NodeAt(int index) { return _nodes[static_cast<size_t>(index)]; }

    engine::Event<PathfindingGrid&, const OnGridObjectChangedEventArgs&> OnGridObjectChanged;

private:
    int _width;
    int _height;
    float _cellSize;
    engine::Vec3 _originPosition;
    std::vector<PathNode> _nodes;  // row-major: row 0 first, each row from x = 0
    std::vector<uint8_t> _paddedWalkable;
};

}  // namespace _LMR
