#pragma once
// Finds a winning tap sequence by depth-first search over the puzzle model, remembering every
// position already shown to lose. Every tap takes at least one character off the board for good,
// so no position repeats along a line of play and the search always ends.
//
// Taps are tried in a fixed order, most promising first: a tap that wins, then those leaving the
// shortest row, then the fewest kinds in the row, then board order (front row first, left to
// right). The same level therefore always gets the same solution.
#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "Puzzle.h"
#include "PuzzleRules.h"

namespace level_solver {

struct SolveOptions {
    // Positions to examine before giving up.
    size_t maxStates = 5'000'000;
    // Also accept a win that leaves characters shut in boxes or pipes (the game calls it a win).
    bool acceptHeldCharacters = false;
    // Tap only stacks the camera sees (IsInPlainView), so that the taps can be replayed through
    // the game's view.
    bool onlyStacksInView = true;
};

enum class SolveStatus { Solved, Unwinnable, GaveUp };

struct SolveResult {
    SolveStatus status = SolveStatus::Unwinnable;
    std::vector<Int2> taps;
    size_t statesExamined = 0;
};

// A win as the solver counts it.
inline bool IsCleanWin(const Puzzle& puzzle, const PuzzleState& state, const SolveOptions& options) {
    return state.outcome == Outcome::Won && (options.acceptHeldCharacters || CharactersHeld(puzzle, state) == 0);
}

// Everything a position's future depends on, in bytes.
inline std::string StateKey(const PuzzleState& state) {
    std::string key;
    key.reserve(state.stacks.size() * 3 + state.row.size() + 1);
    for (size_t i = 0; i < state.stacks.size(); ++i) {
        key.push_back(static_cast<char>(state.obstacles[i]));
        key.push_back(static_cast<char>(state.pipeNext[i]));
        key.push_back(static_cast<char>(state.stacks[i].size()));
        for (const TypeId t : state.stacks[i]) key.push_back(static_cast<char>(t));
    }
    key.push_back('|');
    for (const TypeId t : state.row) key.push_back(static_cast<char>(t));
    return key;
}

class PuzzleSolver {
public:
    explicit PuzzleSolver(const Puzzle& puzzle, SolveOptions options = {}) : _puzzle(puzzle), _options(options) {}

    SolveResult Solve(const PuzzleState& start) {
        _losing.clear();
        _examined = 0;
        _gaveUp = false;
        SolveResult result;
        if (IsCleanWin(_puzzle, start, _options)) {
            result.status = SolveStatus::Solved;
        } else if (Search(start, result.taps)) {
            std::reverse(result.taps.begin(), result.taps.end());
            result.status = SolveStatus::Solved;
        } else {
            result.taps.clear();
            result.status = _gaveUp ? SolveStatus::GaveUp : SolveStatus::Unwinnable;
        }
        result.statesExamined = _examined;
        return result;
    }

    // Lower is tried first: a win, then the shortest row, then the fewest kinds in it; a loss last.
    static int Rank(const PuzzleState& next) {
        if (next.outcome == Outcome::Won) return -1;
        if (next.outcome == Outcome::Lost) return 1 << 20;
        std::vector<TypeId> kinds(next.row);
        std::sort(kinds.begin(), kinds.end());
        const int distinct = static_cast<int>(std::unique(kinds.begin(), kinds.end()) - kinds.begin());
        return static_cast<int>(next.row.size()) * 16 + distinct;
    }

private:
    struct Move {
        Int2 tap;
        PuzzleState next;
        int rank;
    };

    // True when state can still be won; the winning taps are appended last first.
    bool Search(const PuzzleState& state, std::vector<Int2>& tapsReversed) {
        if (state.outcome != Outcome::Playing) return false;
        std::string key = StateKey(state);
        if (_losing.count(key)) return false;
        if (++_examined > _options.maxStates) {
            _gaveUp = true;
            return false;
        }

        std::vector<Move> moves;
        for (const Int2 tap : ReadyStacks(_puzzle, state)) {
            if (_options.onlyStacksInView && !IsInPlainView(_puzzle, state, tap)) continue;
            PuzzleState next = state;
            Tap(_puzzle, next, tap);
            if (next.outcome == Outcome::Lost) continue;
            if (next.outcome == Outcome::Won && !IsCleanWin(_puzzle, next, _options)) continue;
            moves.push_back({tap, std::move(next), 0});
        }
        for (Move& move : moves) move.rank = Rank(move.next);
        std::stable_sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.rank < b.rank; });

        for (const Move& move : moves) {
            if (move.next.outcome == Outcome::Won || Search(move.next, tapsReversed)) {
                tapsReversed.push_back(move.tap);
                return true;
            }
            if (_gaveUp) return false;
        }
        // A search cut short proves nothing about this position.
        if (!_gaveUp) _losing.insert(std::move(key));
        return false;
    }

    const Puzzle& _puzzle;
    SolveOptions _options;
    std::unordered_set<std::string> _losing;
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

inline ReplayResult Replay(const Puzzle& puzzle, const PuzzleState& start, const std::vector<Int2>& taps) {
    ReplayResult result{start};
    for (size_t i = 0; i < taps.size(); ++i) {
        if (result.end.outcome != Outcome::Playing) {
            result.tapsAfterEnd = static_cast<int>(taps.size() - i);
            break;
        }
        if (result.hiddenTap < 0 && !IsInPlainView(puzzle, result.end, taps[i])) result.hiddenTap = static_cast<int>(i);
        if (!Tap(puzzle, result.end, taps[i])) {
            result.refusedTap = static_cast<int>(i);
            break;
        }
    }
    return result;
}

// How forgiving a part is: the share of plays that win with a fixed seed (so the figure repeats).
// A player looking `lookAhead` taps ahead takes one of the taps whose best line over that many taps
// leaves the shortest row with the fewest kinds (PuzzleSolver::Rank), picking at random among
// equals; with lookAhead 0 it taps any ready stack. Players tap only the stacks they can see. Wins leaving characters in boxes or pipes
// count, as the game counts them.
inline int BestRankAhead(const Puzzle& puzzle, const PuzzleState& state, int lookAhead) {
    const int here = PuzzleSolver::Rank(state);
    if (lookAhead <= 0 || state.outcome != Outcome::Playing) return here;
    int best = -1;
    bool any = false;
    for (const Int2 tap : ReadyStacks(puzzle, state)) {
        if (!IsInPlainView(puzzle, state, tap)) continue;
        PuzzleState next = state;
        Tap(puzzle, next, tap);
        const int rank = BestRankAhead(puzzle, next, lookAhead - 1);
        if (!any || rank < best) best = rank;
        any = true;
    }
    return any ? best : here;
}

inline double WinRate(const Puzzle& puzzle, const PuzzleState& start, int lookAhead, int plays, uint32_t seed = 1) {
    if (plays <= 0) return 0.0;
    std::mt19937 random(seed);
    int wins = 0;
    std::vector<PuzzleState> choices;
    for (int play = 0; play < plays; ++play) {
        PuzzleState state = start;
        while (state.outcome == Outcome::Playing) {
            choices.clear();
            int best = 0;
            for (const Int2 tap : ReadyStacks(puzzle, state)) {
                if (!IsInPlainView(puzzle, state, tap)) continue;
                PuzzleState next = state;
                Tap(puzzle, next, tap);
                const int rank = lookAhead > 0 ? BestRankAhead(puzzle, next, lookAhead - 1) : 0;
                if (choices.empty() || rank < best) {
                    choices.clear();
                    best = rank;
                }
                if (rank == best) choices.push_back(std::move(next));
            }
            if (choices.empty()) break;
            std::uniform_int_distribution<size_t> pick(0, choices.size() - 1);
            state = choices[pick(random)];
        }
        if (state.outcome == Outcome::Won) ++wins;
    }
    return static_cast<double>(wins) / plays;
}

}  // namespace level_solver
