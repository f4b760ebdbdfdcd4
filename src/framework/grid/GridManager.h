#pragma once
// The board of the current level part: a row-major list of cells laid out on the ground plane
// around the world origin, the pathfinding grid over the board and its border ring, and position
// queries about both. The game's instance is the stack grid manager, reached as Instance().
//
// Geometry. Cells are spawned at world (x, 0, y) as children of the grid manager, which then moves
// itself to centre them. So after a part is built, cell (x, y) stands at
//   (x - (Width - 1) * s / 2, 0, y - (Height - 1) * s / 2)   with s = gridCellSize,
// wherever the manager stood before (nothing moves it back between parts). The pathfinding grid
// has nodes of size 1, one extra ring around the board, and its origin at
// (-(Width + 2) * s / 2, 0, -(Height + 2) * s / 2). With gridCellSize 1 the board is centred on
// the origin and cell (x, y) sits exactly on node (x + 1, y + 1); with another size cells and
// nodes drift apart. Row 0 is the front edge (lowest world z).
//
// The grid manager owns its cells; it never despawns an entity. When it takes a cell back, the
// entities still standing on it are let go first (they stay in the world until their owner, the
// level controller, despawns them), so a cell never carries an old entity into the next board.
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "framework/core/SingletonBehaviour.h"
#include "framework/grid/CornerType.h"

namespace engine {
struct Prefab;
}

namespace _LMR {

class GridCell;
class LevelPartData;
class Pathfinding;

class GridManager : public SingletonBehaviour<GridManager> {
public:
    // How long the pathfinding grid's debug lines stay on screen.
    static constexpr float kPathfindingDebugDuration = 60.0f;

    GridManager();
    ~GridManager() override;

    // "References": what every cell is a copy of (its object must carry a GridCell).
    const engine::Prefab* gridCellPrefab = nullptr;
    // Spacing factor of the centring move and uniform scale of every cell.
    int gridCellSize = 10;
    // Height of one stack layer for a ready character, and for one that is not ready.
    float gridCellActiveEntityGapSize = 1.0f;
    float gridCellInactiveEntityGapSize = 1.0f;

    int Width() const { return _width; }
    int Height() const { return _height; }
    int GridCellSize() const { return gridCellSize; }
    float GridCellActiveEntityGapSize() const { return gridCellActiveEntityGapSize; }
    float GridCellInactiveEntityGapSize() const { return gridCellInactiveEntityGapSize; }
    // Row-major: index = x + y * Width.
    std::span<GridCell* const> Cells() const { return _cells; }
    // The pathfinding grid of the current part, or none before the first part.
    Pathfinding* GetPathfinding() const { return _pathfinding.get(); }

    // Builds the board of a level part, which must be a GridLevelPartData: sizes the board, makes
    // a fresh pathfinding grid (which becomes the current one), takes every cell back and spawns
    // a new board. Anything else is refused with an error and the previous board stays.
    virtual void Initialize(const LevelPartData* levelData);

    // The cell at a position on the board and true; none and false off the board.
    bool TryGetCell(engine::Int2 position, GridCell*& gridCell) const;
    bool GetCell(engine::Int2 position, GridCell*& gridCell) const { return TryGetCell(position, gridCell); }
    // Unchecked: callers pass positions on the board.
    GridCell* GetCell(int x, int y) const;

    // 0 <= x < Width and 0 <= y < Height.
    bool IsValidPosition(engine::Int2 position) const;
    // The four corners, tested in the order BottomLeft (0, 0), BottomRight, TopRight, TopLeft: the
    // first match wins, so on a one-column board (0, Height - 1) is TopRight.
    bool IsCornerPosition(engine::Int2 position) const;
    bool IsCornerPosition(int x, int y, CornerType& cornerType) const;

    // The cells of row y from x = 0, or none (with an error) for a row off the board.
    std::optional<std::vector<GridCell*>> GetHorizontal(int y) const;
    // The cells of column x from y = 0, or none (with an error) for a column off the board.
    std::optional<std::vector<GridCell*>> GetVertical(int x) const;

    // The contents of a cell changed (an entity put on or taken off, a readiness set from outside):
    // a grid that remembers what it last told its cells revisits this one. The base remembers nothing.
    virtual void NoteStackChanged(const GridCell* cell) { (void)cell; }

    // Sets the pathfinding node of a position (from -1 to Width and from -1 to Height, the board
    // and its border ring) walkable or blocked. Positions beyond the ring, or a board without a
    // pathfinding grid, are left alone.
    void SetCellWalkableTo(engine::Int2 cellPos, bool value);

    // Development view: every node's outline, and a diagonal green for walkable, red for blocked.
    void ShowPathfindingDebug() const;

protected:
    int GridPositionToIndex(int x, int y) const { return x + y * _width; }

    std::unique_ptr<Pathfinding> _pathfinding;
    // Created once, never replaced.
    std::vector<GridCell*> _cells;
    int _width = 0;
    int _height = 0;

private:
    void DespawnCells();
    void SpawnCells();
    // False, with an error, when a cell could not be spawned.
    bool SpawnEveryCell();
    void CenterGrid(bool cellPivotCentered = true);
};

}  // namespace _LMR
