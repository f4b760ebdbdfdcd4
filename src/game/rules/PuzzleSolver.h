#pragma once
// Finds a winning tap sequence by depth-first search over the puzzle model, remembering every
// position already shown to lose. Every tap takes at least one character off the board for good,
// so no position repeats along a line of play and the search always ends.
//
// Taps are tried in a fixed order, most promising first: a tap that wins, then those leaving the
// shortest row, then the fewest kinds in the row, then board order (front row first, left to
// right). The same level therefore always gets the same solution.
#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include "game/rules/Puzzle.h"
#include "game/rules/PuzzleRules.h"

namespace stack_rules {

struct SolveOptions {
    // Positions to examine before giving up.
    size_t maxStates = 5'000'000;
    // Also accept a win that leaves characters shut in boxes or pipes (the game calls it a win).
    bool acceptHeldCharacters = false;
    // Tap only stacks the camera sees (IsInPlainView), so that the taps can be replayed through
    // the game's view.
    bool onlyStacksInView = true;
    // When 0 or more: a tap after which the row holds more characters than this counts as lost
    // (a line that keeps slots free).
    int maxRow = -1;
};

enum class SolveStatus { Solved, Unwinnable, GaveUp };

struct SolveResult {
    SolveStatus status = SolveStatus::Unwinnable;
    std::vector<Pos> taps;
    size_t statesExamined = 0;
};

// A win as the solver counts it.
bool IsCleanWin(const Puzzle& puzzle, const PuzzleState& state, const SolveOptions& options);

// A position's fingerprint: 128 bits hashed from everything its future depends on (stacks,
// obstacles, pipes, row). Two positions share one with a chance of about n^2 / 2^129 over n
// positions, far below anything a search meets; a win is always replayed, never trusted.
struct PositionKey {
    uint64_t a = 0;
    uint64_t b = 0;
    friend bool operator==(PositionKey, PositionKey) = default;
};
struct PositionKeyHash {
    size_t operator()(PositionKey k) const { return static_cast<size_t>(k.a ^ (k.b * 0x9E3779B97F4A7C15ull)); }
};
PositionKey KeyOf(const PuzzleState& state);
using PositionSet = std::unordered_set<PositionKey, PositionKeyHash>;

class PuzzleSolver {
public:
    explicit PuzzleSolver(const Puzzle& puzzle, SolveOptions options = {}) : _puzzle(puzzle), _options(options) {}

    SolveResult Solve(const PuzzleState& start);

    // Lower is tried first: a win, then the shortest row, then the fewest kinds in it; a loss last.
    static int Rank(const PuzzleState& next);

private:
    // True when state can still be won; the winning taps are appended last first.
    bool Search(const PuzzleState& state, std::vector<Pos>& tapsReversed);

    const Puzzle& _puzzle;
    SolveOptions _options;
    PositionSet _losing;
    size_t _examined = 0;
    bool _gaveUp = false;
};

// What replaying a tap list does.
struct ReplayResult {
    PuzzleState end;
    // Index of the first tap that sent nothing, or -1.
    int refusedTap = -1;
    // Taps left over after the part was won or lost.
    int tapsAfterEnd = 0;
    // Index of the first tap on a stack the camera does not see (IsInPlainView), or -1.
    int hiddenTap = -1;
};

ReplayResult Replay(const Puzzle& puzzle, const PuzzleState& start, const std::vector<Pos>& taps);

}  // namespace stack_rules
