#pragma once
// The board of the stack game: which cells can be walked through, which characters may leave,
// and the shape of the walls.
//
// The pathfinding grid covers the board and a ring of nodes around it: board cell (x, y) is node
// (x + 1, y + 1). After every change of the board the walkability of every node is worked out
// again: a cell is blocked when it holds a character, a box, a pipe or a wall, and walkable when
// it is empty; the back row and side columns of the ring are blocked, while the front row of the
// ring (where characters step off the board) is never touched and stays walkable. Then every
// stack learns whether its bottom character has a path to the exit, and the characters above it
// share that answer: a stack is ready exactly when a path exists. One flood from the exit answers
// this for all stacks at once (the path itself is searched when a stack is tapped), and only the
// stacks whose answer or contents changed since the last time are told.
//
// Walls are shaped from the walls around them; the back and side edges of the board count as
// walls, the front edge does not.
#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "framework/core/SingletonBehaviour.h"
#include "framework/grid/Direction8.h"
#include "framework/grid/GridCell.h"
#include "framework/grid/GridEntity.h"
#include "framework/grid/GridManager.h"
#include "framework/pathfinding/Pathfinding.h"

class StackGridManager : public _LMR::SingletonSubclass<StackGridManager, _LMR::GridManager> {
public:
    // Recomputes the walkability of every node: the board's cells row by row, then the back row
    // and the side columns of the ring.
    void UpdateAllBlockCells();
    // Recomputes one board cell's node from what the cell holds.
    void UpdateBlockCell(const _LMR::GridCell* gridCell);
    // Every stack, row by row: its bottom character and the characters above it become ready
    // exactly when the bottom character has a path to the exit. Without an exit or a
    // pathfinding grid every bottom character searches on its own (and says why it cannot).
    void DefineReadyCharacters();
    // Called whenever a stack or one of its characters changes in a way the last readiness pass
    // did not see (characters added or taken off, a readiness set by someone else): the next
    // pass tells that stack its answer again.
    void NoteStackChanged(const _LMR::GridCell* cell) override;

    // Builds the board of a part (see GridManager) and forgets what readiness knew of the last one.
    void Initialize(const _LMR::LevelPartData* levelData) override;
    // The board cells next to a position, in the order Down, Up, Left, Right; positions off the
    // board are skipped.
    std::vector<_LMR::GridCell*> GetNeighbours(engine::Int2 position) const;
    // The same into a caller's array, without allocating; returns how many were found.
    int GetNeighbours(engine::Int2 position, std::array<_LMR::GridCell*, 4>& neighbours) const;
    // Rebuilds the pieces of every wall, row by row.
    void UpdateWallModels();

    // Which of the eight positions around centerPosition count as wall: wall cells of the board,
    // and everything off the board except the row in front of it (row -1, corners included).
    _LMR::Direction8 GetNeighbourWallData(engine::Int2 centerPosition) const;

private:
    // What the last readiness pass told the stack of one cell.
    struct StackReadiness {
        // Padded index of the node under its bottom character; Pathfinding::kNowhere off the grid
        // and for a cell without a stack (which is never told anything).
        int start = _LMR::Pathfinding::kNowhere;
        bool dirty = true;  // changed since: look at the cell again
        bool shownReady = false;
    };
    void ForgetReadiness();
    // Tells the stack of cell `index` whether it can leave and remembers what it was told.
    void ApplyReadiness(size_t index, const _LMR::Pathfinding& pathfinding);
    // Every bottom character searches its own path (also when there is no exit to flood from).
    void SearchEveryStack();

    std::vector<StackReadiness> _readiness;  // per cell, row-major
    const _LMR::Pathfinding* _readinessPathfinding = nullptr;
    // The exit's position at the last pass and the node under it (of _readinessPathfinding).
    bool _exitNodeKnown = false;
    engine::Vec3 _exitPosition{0.0f};
    engine::Int2 _exitNode{0, 0};

    // Down, Up, Left, Right.
    static constexpr std::array<engine::Int2, 4> _neighborOffsets = {engine::Int2(0, -1), engine::Int2(0, 1),
                                                                     engine::Int2(-1, 0), engine::Int2(1, 0)};

    // The characters above a stack's bottom one, kept between passes so readiness allocates nothing.
    std::vector<_LMR::GridEntity*> _upperEntities;
};
