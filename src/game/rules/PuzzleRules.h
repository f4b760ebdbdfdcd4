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
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "game/rules/Puzzle.h"

namespace stack_rules {

// Down, Up, Left, Right: the order in which the obstacles next to a tapped cell react.
inline constexpr std::array<Pos, 4> kNeighbourSteps{Pos{0, -1}, Pos{0, 1}, Pos{-1, 0}, Pos{1, 0}};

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
bool CellIsWalkable(const PuzzleState& state, int cell);

// Marks every node from which the exit node can be reached over walkable nodes. Only the front
// border row (row -1, columns 0 to width - 1) is walkable outside the board; the back row and the
// side columns, front corners included, are blocked.
NodeGrid ReachExit(const Puzzle& puzzle, const PuzzleState& state);

// The stack at p is ready when one of its four neighbour nodes reaches the exit: the path may
// start on its own, blocked, node.
bool IsReady(const Puzzle& puzzle, const PuzzleState& state, const NodeGrid& grid, Pos p);

// The cells whose stacks a tap would send, in row-major order from the front row.
std::vector<Pos> ReadyStacks(const Puzzle& puzzle, const PuzzleState& state);
// The same into a list the caller keeps, so that searches do not allocate.
void ReadyStacksInto(const Puzzle& puzzle, const PuzzleState& state, std::vector<Pos>& ready);

// Whether the camera sees the top of the stack at p. The camera looks at the board from above its
// front edge, so a stack standing k cells in front of p (same column) hides p's top character once
// it holds more than k - 1 characters more than p's stack; the tap ray then hits that stack
// instead. Counted on stack sizes, whatever their spacing: a blocked stack sits lower, so this
// errs on the safe side. This is the scene's view, not a rule: a solution that keeps to it can be
// played by aiming at the top character of each tapped cell.
bool IsInPlainView(const Puzzle& puzzle, const PuzzleState& state, Pos p);

// A newcomer goes right after the last character of its type (a type never has more than two in
// the row), else at the end. Returns the slot it took.
size_t InsertIntoRow(std::vector<TypeId>& row, TypeId type);

// Takes out at most one triple: the type whose third character comes first in row order. Returns
// whether one went; `kind` (when given) receives its type.
bool TakeTriple(std::vector<TypeId>& row, TypeId* kind = nullptr);

bool AnyCharacterOnBoard(const PuzzleState& state);

// Characters still shut in boxes or pipes. The game declares a win as soon as a match leaves no
// character on the board or in the row, whatever boxes and pipes still hold.
int CharactersHeld(const Puzzle& puzzle, const PuzzleState& state);
// "2 characters stay shut in a box", "1 character stays shut in 2 pipes", "4 characters stay shut
// in a box and a pipe"; empty when nothing is held.
std::string DescribeHeld(const Puzzle& puzzle, const PuzzleState& state);

// The obstacle a neighbour cell shows to a tap: none while characters stand on it.
Obstacle ObstacleSeenAt(const PuzzleState& state, int cell);

// What one tap did, in the order it happened.
struct TapReport {
    // The characters sent, top first (the order they reach the row).
    std::vector<TypeId> sent;
    // Cells of the boxes that opened, in the order they reacted.
    std::vector<Pos> boxesOpened;
    // Cells of the pipes that released a group, in the order they reacted.
    std::vector<Pos> pipesReleased;
    // The kinds of the matches this tap made, in order.
    std::vector<TypeId> matches;
    // Characters that stayed at the exit because the row filled up.
    int leftWaiting = 0;
};

// Plays one tap on p. Returns false, changing nothing, when it sends nothing: no stack there, the
// stack is not ready, or the part is over.
bool Tap(const Puzzle& puzzle, PuzzleState& state, Pos p, TapReport* report = nullptr);
// Tap for a stack known to be ready in a part still being played (from ReadyStacks of this very
// position): skips the readiness search.
void TapReadyStack(const Puzzle& puzzle, PuzzleState& state, Pos p, TapReport* report = nullptr);

}  // namespace stack_rules
