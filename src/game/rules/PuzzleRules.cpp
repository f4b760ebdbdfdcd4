/*
 * Plays the rules of the model: which stacks can be tapped, and what a tap does to the board, the
 * row and the outcome. Reachability is a flood fill from the exit over walkable cells, and a stack
 * is ready when the fill touches one of its neighbours. Tap checks this and hands over to
 * TapReadyStack, which empties the stack, opens neighbouring boxes and pipes, and then feeds the
 * characters into the row one by one, taking out triples until the stack is used up or the game
 * ends. The Puzzle stays constant throughout; what changes lives in PuzzleState.
 */
#include "game/rules/PuzzleRules.h"

#include <algorithm>

namespace stack_rules {

bool CellIsWalkable(const PuzzleState& state, int cell) {
    const size_t i = static_cast<size_t>(cell);
    return state.stacks[i].empty() && state.obstacles[i] == Obstacle::None;
}

namespace {

// Fills grid (its buffers kept from call to call) as ReachExit describes.
void FillReach(const Puzzle& puzzle, const PuzzleState& state, NodeGrid& grid) {
    // The grid has a border one cell wide around the board, so board cell (x, y) is node (x + 1, y
    // + 1). Of that border only the front row, over the board's own columns, is walkable; the
    // other sides and the corners stay closed.
    grid.width = puzzle.width + 2;
    grid.height = puzzle.height + 2;
    // assign clears the old marks but can reuse the memory.
    grid.walkable.assign(static_cast<size_t>(grid.width * grid.height), 0);
    grid.reached.assign(grid.walkable.size(), 0);
    for (int x = 0; x < puzzle.width; ++x) grid.walkable[grid.Index(x + 1, 0)] = 1;
    for (int cell = 0; cell < puzzle.CellCount(); ++cell) {
        const Pos p = puzzle.PositionOf(cell);
        grid.walkable[grid.Index(p.x + 1, p.y + 1)] = CellIsWalkable(state, cell) ? 1 : 0;
    }

    // The exit must itself be walkable for any search to end on it.
    const int exitX = puzzle.exitColumn + 1;
    // Leaves reached all zero, so no stack is ready.
    if (!grid.Inside(exitX, 0) || !grid.walkable[grid.Index(exitX, 0)]) return;
    thread_local std::vector<size_t> open;
    open.assign(1, grid.Index(exitX, 0));
    grid.reached[open.back()] = 1;
    while (!open.empty()) {
        const size_t node = open.back();
        open.pop_back();
        const int nx = static_cast<int>(node) % grid.width;
        const int ny = static_cast<int>(node) / grid.width;
        for (const Pos step : kNeighbourSteps) {
            const int mx = nx + step.x, my = ny + step.y;
            if (!grid.Inside(mx, my)) continue;
            const size_t next = grid.Index(mx, my);
            if (grid.walkable[next] && !grid.reached[next]) {
                // Marked when pushed, not when popped, so a node enters the list only once.
                grid.reached[next] = 1;
                open.push_back(next);
            }
        }
    }
}

// The returned grid is shared by the calls on this thread and overwritten by the next one, so it
// must be used up before then. ReachExit gives a grid of its own.
NodeGrid& ScratchReach(const Puzzle& puzzle, const PuzzleState& state) {
    thread_local NodeGrid grid;
    FillReach(puzzle, state, grid);
    return grid;
}

}  // namespace

NodeGrid ReachExit(const Puzzle& puzzle, const PuzzleState& state) {
    NodeGrid grid;
    FillReach(puzzle, state, grid);
    return grid;
}

// The grid must have been filled from this same state. A stack's own cell is never walkable, so
// readiness is read from its neighbours; for the front row that includes the border.
bool IsReady(const Puzzle& puzzle, const PuzzleState& state, const NodeGrid& grid, Pos p) {
    if (!puzzle.OnBoard(p) || state.stacks[static_cast<size_t>(puzzle.CellIndex(p))].empty()) return false;
    for (const Pos step : kNeighbourSteps) {
        const int nx = p.x + 1 + step.x, ny = p.y + 1 + step.y;
        if (grid.Inside(nx, ny) && grid.reached[grid.Index(nx, ny)]) return true;
    }
    return false;
}

std::vector<Pos> ReadyStacks(const Puzzle& puzzle, const PuzzleState& state) {
    std::vector<Pos> ready;
    ReadyStacksInto(puzzle, state, ready);
    return ready;
}

void ReadyStacksInto(const Puzzle& puzzle, const PuzzleState& state, std::vector<Pos>& ready) {
    ready.clear();
    // One fill serves all cells, as testing readiness changes nothing.
    const NodeGrid& grid = ScratchReach(puzzle, state);
    for (int cell = 0; cell < puzzle.CellCount(); ++cell) {
        const Pos p = puzzle.PositionOf(cell);
        if (IsReady(puzzle, state, grid, p)) ready.push_back(p);
    }
}

bool IsInPlainView(const Puzzle& puzzle, const PuzzleState& state, Pos p) {
    if (!puzzle.OnBoard(p)) return false;
    const size_t size = state.stacks[static_cast<size_t>(puzzle.CellIndex(p))].size();
    for (int k = 1; p.y - k >= 0; ++k) {
        const size_t front = state.stacks[static_cast<size_t>(puzzle.CellIndex({p.x, p.y - k}))].size();
        // A stack k cells in front hides this one when it is taller by k or more. For a stack of
        // 2, a stack of 3 hides it from the next cell, but two cells away it takes 4.
        if (front > size + static_cast<size_t>(k - 1)) return false;
    }
    return true;
}

// Keeps equal kinds together: A joining A B gives A A B, joining A A B gives A A A B, and a new
// kind goes to the end. Returns the index taken.
size_t InsertIntoRow(std::vector<TypeId>& row, TypeId type) {
    const auto first = std::find(row.begin(), row.end(), type);
    size_t at = row.size();
    if (first != row.end()) {
        const size_t i = static_cast<size_t>(first - row.begin());
        at = (i + 1 < row.size() && row[i + 1] == type) ? i + 2 : i + 1;
    }
    row.insert(row.begin() + static_cast<std::ptrdiff_t>(at), type);
    return at;
}

// Removes at most one triple, of the kind whose third character comes first in the row. Without a
// triple it returns false and leaves row and kind alone.
bool TakeTriple(std::vector<TypeId>& row, TypeId* kind) {
    for (size_t i = 0; i < row.size(); ++i) {
        // A copy, because remove_if overwrites elements of the row while it compares against this
        // kind.
        const TypeId type = row[i];
        if (std::count(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(i) + 1, type) < 3) continue;
        // Its first three characters leave; the ones behind close up.
        int removed = 0;
        // The counter rises only for this kind, as && skips it for others, so a fourth character
        // of the kind would stay. It is captured by reference, so copies of the predicate share
        // it.
        auto keep = std::remove_if(row.begin(), row.end(), [&](TypeId t) { return t == type && removed++ < 3; });
        row.erase(keep, row.end());
        if (kind != nullptr) *kind = type;
        return true;
    }
    return false;
}

// Looks at stacks only; the row and characters shut in boxes or pipes do not count.
bool AnyCharacterOnBoard(const PuzzleState& state) {
    return std::any_of(state.stacks.begin(), state.stacks.end(), [](const auto& s) { return !s.empty(); });
}

namespace {

struct Held {
    int characters = 0;
    int boxes = 0;
    int pipes = 0;
};

Held CountHeld(const Puzzle& puzzle, const PuzzleState& state) {
    Held held;
    for (int cell = 0; cell < puzzle.CellCount(); ++cell) {
        const size_t i = static_cast<size_t>(cell);
        int inside = 0;
        if (state.obstacles[i] == Obstacle::Box) {
            inside = static_cast<int>(puzzle.boxContents[i].size());
            // Empty boxes and spent pipes are left out, so the text names only places that still
            // hold someone.
            held.boxes += inside > 0 ? 1 : 0;
        }
        if (state.obstacles[i] == Obstacle::Pipe) {
            // Groups before pipeNext have already been released.
            for (size_t g = state.pipeNext[i]; g < puzzle.pipeGroups[i].size(); ++g)
                inside += static_cast<int>(puzzle.pipeGroups[i][g].size());
            held.pipes += inside > 0 ? 1 : 0;
        }
        held.characters += inside;
    }
    return held;
}

std::string Count(int n, const char* one, const char* many) {
    return n == 1 ? std::string("a ") + one : std::to_string(n) + " " + many;
}

}  // namespace

int CharactersHeld(const Puzzle& puzzle, const PuzzleState& state) { return CountHeld(puzzle, state).characters; }

// For example "5 characters stay shut in a box and 2 pipes"; an empty string when nothing is held.
std::string DescribeHeld(const Puzzle& puzzle, const PuzzleState& state) {
    const Held held = CountHeld(puzzle, state);
    if (held.characters == 0) return {};
    std::string where;
    if (held.boxes > 0) where = Count(held.boxes, "box", "boxes");
    if (held.pipes > 0) where += (where.empty() ? "" : " and ") + Count(held.pipes, "pipe", "pipes");
    return std::to_string(held.characters) + (held.characters == 1 ? " character stays" : " characters stay") +
           " shut in " + where;
}

// A stack covers an obstacle in its own cell, so a box beneath one cannot burst until that stack
// is gone.
Obstacle ObstacleSeenAt(const PuzzleState& state, int cell) {
    const size_t i = static_cast<size_t>(cell);
    return state.stacks[i].empty() ? state.obstacles[i] : Obstacle::None;
}

// The checked way in: on false neither state nor report has been touched.
bool Tap(const Puzzle& puzzle, PuzzleState& state, Pos p, TapReport* report) {
    if (state.outcome != Outcome::Playing || !puzzle.OnBoard(p)) return false;
    if (!IsReady(puzzle, state, ScratchReach(puzzle, state), p)) return false;
    TapReadyStack(puzzle, state, p, report);
    return true;
}

// Checks nothing: the game must still be in play and p must be a ready stack, as ReadyStacksInto
// lists them. In a report, sent is replaced but the other lists are added to, so pass a fresh one
// for each tap.
void TapReadyStack(const Puzzle& puzzle, PuzzleState& state, Pos p, TapReport* report) {
    const int tapped = puzzle.CellIndex(p);
    Stack& stack = state.stacks[static_cast<size_t>(tapped)];
    // Copied out because the cell is emptied next and a pipe may refill it during this same tap.
    std::array<TypeId, Stack::kCapacity> leaving{};  // top first
    const size_t leavingCount = stack.size();
    std::reverse_copy(stack.begin(), stack.end(), leaving.begin());
    stack.clear();
    if (report != nullptr)
        report->sent.assign(leaving.begin(), leaving.begin() + static_cast<std::ptrdiff_t>(leavingCount));

    // Neighbours open before the row is filled, so that the win test below sees the characters
    // they release.
    for (const Pos step : kNeighbourSteps) {
        const Pos q = p + step;
        if (!puzzle.OnBoard(q)) continue;
        const int cell = puzzle.CellIndex(q);
        const size_t i = static_cast<size_t>(cell);
        switch (ObstacleSeenAt(state, cell)) {
            case Obstacle::Box:
                // The box bursts whichever neighbour was emptied; its characters stack up in its cell.
                state.obstacles[i] = Obstacle::None;
                state.stacks[i].clear();
                state.stacks[i].append(puzzle.boxContents[i]);
                if (report != nullptr) report->boxesOpened.push_back(q);
                break;
            case Obstacle::Pipe:
                // A pipe answers only to a tap on the cell it faces: one at (3, 2) facing (1, 0)
                // fills (4, 2). Several pipes facing the same cell add to one stack.
                if (state.pipeNext[i] < puzzle.pipeGroups[i].size() && q + puzzle.pipeFacing[i] == p) {
                    state.stacks[static_cast<size_t>(tapped)].append(puzzle.pipeGroups[i][state.pipeNext[i]]);
                    ++state.pipeNext[i];
                    if (report != nullptr) report->pipesReleased.push_back(q);
                }
                break;
            default:
                break;
        }
    }

    for (size_t k = 0; k < leavingCount; ++k) {
        InsertIntoRow(state.row, leaving[k]);
        TypeId kind = 0;
        // Triples go before the row is tested for being full. With 7 slots and 6 taken, two of
        // them A, another A fills the row but leaves 4, and play goes on.
        if (TakeTriple(state.row, &kind)) {
            ++state.matches;
            if (report != nullptr) report->matches.push_back(kind);
            // Characters still shut in boxes or pipes are not asked about, so they do not hold up
            // a win.
            const bool othersInPlay = k + 1 < leavingCount || !state.row.empty() || AnyCharacterOnBoard(state);
            if (!othersInPlay) {
                state.outcome = Outcome::Won;
                break;
            }
        } else if (static_cast<int>(state.row.size()) >= puzzle.slotCount) {
            // The rest of the stack waits at the exit for good.
            state.outcome = Outcome::Lost;
            // If a stack of 3 loses on its second character, k is 1 and 3 - 1 - 1 = 1 is left
            // waiting. Those characters are then in neither the row nor a stack.
            if (report != nullptr) report->leftWaiting = static_cast<int>(leavingCount - k - 1);
            break;
        }
    }
}

}  // namespace stack_rules
