#include "game/rules/PuzzleSolver.h"

#include <algorithm>

namespace stack_rules {

bool IsCleanWin(const Puzzle& puzzle, const PuzzleState& state, const SolveOptions& options) {
    return state.outcome == Outcome::Won && (options.acceptHeldCharacters || CharactersHeld(puzzle, state) == 0);
}

std::string StateKey(const PuzzleState& state) {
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

SolveResult PuzzleSolver::Solve(const PuzzleState& start) {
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

int PuzzleSolver::Rank(const PuzzleState& next) {
    if (next.outcome == Outcome::Won) return -1;
    if (next.outcome == Outcome::Lost) return 1 << 20;
    std::array<bool, 256> seen{};
    int distinct = 0;
    for (const TypeId t : next.row) {
        distinct += seen[t] ? 0 : 1;
        seen[t] = true;
    }
    return static_cast<int>(next.row.size()) * 16 + distinct;
}

namespace {
struct Move {
    Pos tap;
    PuzzleState next;
    int rank;
};
}  // namespace

bool PuzzleSolver::Search(const PuzzleState& state, std::vector<Pos>& tapsReversed) {
    if (state.outcome != Outcome::Playing) return false;
    std::string key = StateKey(state);
    if (_losing.count(key)) return false;
    if (++_examined > _options.maxStates) {
        _gaveUp = true;
        return false;
    }

    std::vector<Move> moves;
    for (const Pos tap : ReadyStacks(_puzzle, state)) {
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

ReplayResult Replay(const Puzzle& puzzle, const PuzzleState& start, const std::vector<Pos>& taps) {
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

}  // namespace stack_rules
