#pragma once
// How hard a level part is, measured on the model rather than guessed:
//  - r0: share of plays won tapping any stack at random;
//  - r1: share of random plays that never take a tap that loses at once (when every tap loses,
//    they take one anyway);
//  - g1, g2: share of plays won by a player who looks one or two taps ahead and takes a tap whose
//    best outcome over that many taps leaves the shortest row with the fewest kinds
//    (PuzzleSolver::Rank), picking at random among equals;
//  - deadEnd: share of taps from a winnable position that make it unwinnable, as met by a player
//    who taps at random among the taps that keep the part winnable: over the whole play, fatal
//    taps on offer divided by taps on offer. Exact (every reachable winnable position, weighted by
//    the chance that such a play passes it) when the part has at most `exhaustiveStackCells`
//    stack cells and its positions fit `maxPositions`; else pooled over `deadEndPlays` such plays
//    (`deadEndExact` false);
//  - fewestFreeSlots: the most free slots a player can keep at every moment of a winning line
//    (slots free once each tap has settled); -1 when the part cannot be won;
//  - winningFirstMoves: first taps after which the part can still be won, of `firstMoves`.
// Players tap only stacks they see (IsInPlainView), as in the game. Every figure counts a win as
// the game does, also one that leaves characters shut in a box or pipe. Every figure repeats
// exactly for the same seed.
#include <cstddef>
#include <cstdint>

#include "game/rules/Puzzle.h"

namespace stack_rules {

struct FigureOptions {
    int plays = 1000;        // for r0, r1 and g1
    int lookTwoPlays = 200;  // for g2, which costs a level of look-ahead more per tap
    int deadEndPlays = 200;  // walks that sample the dead-end share on big parts
    int exhaustiveStackCells = 25;
    size_t maxPositions = 150'000;
    uint64_t seed = 1;
};

struct Figures {
    double r0 = 0, r1 = 0, g1 = 0, g2 = 0;
    double deadEnd = 0;
    bool deadEndExact = false;
    // Positions whose fate was settled for the dead-end share (and the free-slot figure).
    size_t positions = 0;
    int fewestFreeSlots = -1;
    int winningFirstMoves = 0;
    int firstMoves = 0;
    int stackCells = 0;
    bool winnable = false;
};

// The taps a player can make: ready stacks in plain view, in board order.
std::vector<Pos> PlayerTaps(const Puzzle& puzzle, const PuzzleState& state);

// Share of `plays` games won: lookAhead 0 taps at random, -1 at random among taps that do not
// lose at once, 1 and 2 look that many taps ahead.
double WinRate(const Puzzle& puzzle, const PuzzleState& start, int lookAhead, int plays, uint64_t seed = 1);

Figures MeasureFigures(const Puzzle& puzzle, const PuzzleState& start, const FigureOptions& options = {});

}  // namespace stack_rules
