#pragma once
// The rules of one tap, as the game plays them when it waits for everything to settle between
// two taps (the headless tap runner does):
//  - a stack is ready when its bottom character has a four-direction path over walkable nodes to
//    the exit node on the front border row; the characters above share its readiness;
//  - a tap sends the whole stack, top first; then the obstacles in the four neighbour cells react,
//    Down, Up, Left, Right: a box opens into its own cell, a pipe whose output cell is the tapped
//    cell releases its next group there;
//  - the characters then join the row one by one in the order they left: a character goes right
//    after the last character of its type already in the row, else at the end; three of a type
//    are taken out at once; a match that leaves no character anywhere in play wins; a row with
//    every slot taken and no triple loses.
#include <algorithm>
#include <array>
#include <vector>

#include "Puzzle.h"

namespace level_solver {

// Down, Up, Left, Right: the order in which the obstacles next to a tapped cell react.
inline constexpr std::array<Int2, 4> kNeighbourSteps{Int2{0, -1}, Int2{0, 1}, Int2{-1, 0}, Int2{1, 0}};

// Nodes of the pathfinding grid: the board plus a ring of one node around it; board cell (x, y)
// is node (x + 1, y + 1).
struct NodeGrid {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> walkable;
    std::vector<uint8_t> reached;

    bool Inside(int nx, int ny) const { return nx >= 0 && nx < width && ny >= 0 && ny < height; }
    size_t Index(int nx, int ny) const { return static_cast<size_t>(nx + ny * width); }
};

// A board cell blocks paths when it holds characters, a wall, a closed box or a pipe.
inline bool CellIsWalkable(const PuzzleState& state, int cell) {
    const size_t i = static_cast<size_t>(cell);
    return state.stacks[i].empty() && state.obstacles[i] == Obstacle::None;
}

// Marks every node from which the exit node can be reached over walkable nodes. Only the front
// border row (row -1, columns 0 to width - 1) is walkable outside the board; the back row and the
// side columns, front corners included, are blocked.
inline NodeGrid ReachExit(const Puzzle& puzzle, const PuzzleState& state) {
    NodeGrid grid;
    grid.width = puzzle.width + 2;
    grid.height = puzzle.height + 2;
    grid.walkable.assign(static_cast<size_t>(grid.width * grid.height), 0);
    grid.reached.assign(grid.walkable.size(), 0);
    for (int x = 0; x < puzzle.width; ++x) grid.walkable[grid.Index(x + 1, 0)] = 1;
    for (int cell = 0; cell < puzzle.CellCount(); ++cell) {
        const Int2 p = puzzle.PositionOf(cell);
        grid.walkable[grid.Index(p.x + 1, p.y + 1)] = CellIsWalkable(state, cell) ? 1 : 0;
    }

    // The exit must itself be walkable for any search to end on it.
    const int exitX = puzzle.exitColumn + 1;
    if (!grid.Inside(exitX, 0) || !grid.walkable[grid.Index(exitX, 0)]) return grid;
    std::vector<size_t> open{grid.Index(exitX, 0)};
    grid.reached[open.back()] = 1;
    while (!open.empty()) {
        const size_t node = open.back();
        open.pop_back();
        const int nx = static_cast<int>(node) % grid.width;
        const int ny = static_cast<int>(node) / grid.width;
        for (const Int2 step : kNeighbourSteps) {
            const int mx = nx + step.x, my = ny + step.y;
            if (!grid.Inside(mx, my)) continue;
            const size_t next = grid.Index(mx, my);
            if (grid.walkable[next] && !grid.reached[next]) {
                grid.reached[next] = 1;
                open.push_back(next);
            }
        }
    }
    return grid;
}

// The stack at p is ready when one of its four neighbour nodes reaches the exit: the path may
// start on its own, blocked, node.
inline bool IsReady(const Puzzle& puzzle, const PuzzleState& state, const NodeGrid& grid, Int2 p) {
    if (!puzzle.OnBoard(p) || state.stacks[static_cast<size_t>(puzzle.CellIndex(p))].empty()) return false;
    for (const Int2 step : kNeighbourSteps) {
        const int nx = p.x + 1 + step.x, ny = p.y + 1 + step.y;
        if (grid.Inside(nx, ny) && grid.reached[grid.Index(nx, ny)]) return true;
    }
    return false;
}

// The cells whose stacks a tap would send, in row-major order from the front row.
inline std::vector<Int2> ReadyStacks(const Puzzle& puzzle, const PuzzleState& state) {
    const NodeGrid grid = ReachExit(puzzle, state);
    std::vector<Int2> ready;
    for (int cell = 0; cell < puzzle.CellCount(); ++cell) {
        const Int2 p = puzzle.PositionOf(cell);
        if (IsReady(puzzle, state, grid, p)) ready.push_back(p);
    }
    return ready;
}

// Whether the camera sees the top of the stack at p. The camera looks at the board from above its
// front edge, so a stack standing k cells in front of p (same column) hides p's top character once
// it holds more than k - 1 characters more than p's stack; the tap ray then hits that stack
// instead. Counted on stack sizes, whatever their spacing: a blocked stack sits lower, so this
// errs on the safe side. This is the scene's view, not a rule: a solution that keeps to it can be
// played by aiming at the top character of each tapped cell.
inline bool IsInPlainView(const Puzzle& puzzle, const PuzzleState& state, Int2 p) {
    if (!puzzle.OnBoard(p)) return false;
    const size_t size = state.stacks[static_cast<size_t>(puzzle.CellIndex(p))].size();
    for (int k = 1; p.y - k >= 0; ++k) {
        const size_t front = state.stacks[static_cast<size_t>(puzzle.CellIndex({p.x, p.y - k}))].size();
        if (front > size + static_cast<size_t>(k - 1)) return false;
    }
    return true;
}

// A newcomer goes right after the last character of its type (a type never has more than two in
// the row), else at the end. Returns the slot it took.
inline size_t InsertIntoRow(std::vector<TypeId>& row, TypeId type) {
    const auto first = std::find(row.begin(), row.end(), type);
    size_t at = row.size();
    if (first != row.end()) {
        const size_t i = static_cast<size_t>(first - row.begin());
        at = (i + 1 < row.size() && row[i + 1] == type) ? i + 2 : i + 1;
    }
    row.insert(row.begin() + static_cast<std::ptrdiff_t>(at), type);
    return at;
}

// Takes out at most one triple: the type whose third character comes first in row order.
inline bool TakeTriple(std::vector<TypeId>& row) {
    std::array<int, 256> counts{};
    for (const TypeId type : row) {
        if (++counts[type] < 3) continue;
        // Its first three characters leave; the ones behind close up.
        int removed = 0;
        std::vector<TypeId> kept;
        kept.reserve(row.size());
        for (const TypeId t : row) {
            if (t == type && removed < 3) {
                ++removed;
            } else {
                kept.push_back(t);
            }
        }
        row.swap(kept);
        return true;
    }
    return false;
}

inline bool AnyCharacterOnBoard(const PuzzleState& state) {
    return std::any_of(state.stacks.begin(), state.stacks.end(), [](const auto& s) { return !s.empty(); });
}

// Characters still shut in boxes or pipes. The game declares a win as soon as a match leaves no
// character on the board or in the row, whatever boxes and pipes still hold; a level whose win
// leaves some behind is badly made.
inline int CharactersHeld(const Puzzle& puzzle, const PuzzleState& state) {
    int held = 0;
    for (int cell = 0; cell < puzzle.CellCount(); ++cell) {
        const size_t i = static_cast<size_t>(cell);
        if (state.obstacles[i] == Obstacle::Box) held += static_cast<int>(puzzle.boxContents[i].size());
        if (state.obstacles[i] == Obstacle::Pipe) {
            for (size_t g = state.pipeNext[i]; g < puzzle.pipeGroups[i].size(); ++g)
                held += static_cast<int>(puzzle.pipeGroups[i][g].size());
        }
    }
    return held;
}

// The obstacle a neighbour cell shows to a tap: none while characters stand on it.
inline Obstacle ObstacleSeenAt(const PuzzleState& state, int cell) {
    const size_t i = static_cast<size_t>(cell);
    return state.stacks[i].empty() ? state.obstacles[i] : Obstacle::None;
}

// Plays one tap on p. Returns false, changing nothing, when it sends nothing: no stack there, the
// stack is not ready, or the part is over.
inline bool Tap(const Puzzle& puzzle, PuzzleState& state, Int2 p) {
    if (state.outcome != Outcome::Playing || !puzzle.OnBoard(p)) return false;
    if (!IsReady(puzzle, state, ReachExit(puzzle, state), p)) return false;

    const int tapped = puzzle.CellIndex(p);
    std::vector<TypeId>& stack = state.stacks[static_cast<size_t>(tapped)];
    std::vector<TypeId> leaving(stack.rbegin(), stack.rend());  // top first
    stack.clear();

    for (const Int2 step : kNeighbourSteps) {
        const Int2 q = p + step;
        if (!puzzle.OnBoard(q)) continue;
        const int cell = puzzle.CellIndex(q);
        const size_t i = static_cast<size_t>(cell);
        switch (ObstacleSeenAt(state, cell)) {
            case Obstacle::Box:
                // The box bursts whichever neighbour was emptied; its characters stack up in its cell.
                state.obstacles[i] = Obstacle::None;
                state.stacks[i] = puzzle.boxContents[i];
                break;
            case Obstacle::Pipe:
                if (state.pipeNext[i] < puzzle.pipeGroups[i].size() && q + puzzle.pipeFacing[i] == p) {
                    const auto& group = puzzle.pipeGroups[i][state.pipeNext[i]];
                    auto& output = state.stacks[static_cast<size_t>(tapped)];
                    output.insert(output.end(), group.begin(), group.end());
                    ++state.pipeNext[i];
                }
                break;
            default:
                break;
        }
    }

    for (size_t k = 0; k < leaving.size(); ++k) {
        InsertIntoRow(state.row, leaving[k]);
        if (TakeTriple(state.row)) {
            ++state.matches;
            const bool othersInPlay = k + 1 < leaving.size() || !state.row.empty() || AnyCharacterOnBoard(state);
            if (!othersInPlay) {
                state.outcome = Outcome::Won;
                break;
            }
        } else if (static_cast<int>(state.row.size()) >= puzzle.slotCount) {
            // The rest of the stack waits at the exit for good.
            state.outcome = Outcome::Lost;
            break;
        }
    }
    return true;
}

}  // namespace level_solver
