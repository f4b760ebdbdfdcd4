/*
 * Looks for a line of taps that ends in an accepted win, and replays tap lists under the full
 * rules. Solve resets the per-run state and hands the start to Search, which plays each candidate
 * tap on a copy of the position, ranks the results and recurses. KeyOf gives the key under which
 * Search stores dead ends in _losing. Search collects the taps last first, so Solve turns them
 * round.
 */
#include "game/rules/PuzzleSolver.h"

#include <algorithm>

namespace stack_rules {

bool IsCleanWin(const Puzzle& puzzle, const PuzzleState& state, const SolveOptions& options) {
    return state.outcome == Outcome::Won && (options.acceptHeldCharacters || CharactersHeld(puzzle, state) == 0);
}

namespace {
// Two independent 64-bit streams over the same bytes.
struct KeyMixer {
    uint64_t a = 0x243F6A8885A308D3ull;
    uint64_t b = 0x13198A2E03707344ull;
    void Add(uint64_t v) {
        // Multiplying carries differences only towards the high bits; the right shift afterwards
        // brings them back into the low ones.
        a = (a ^ v) * 0x100000001B3ull;
        a ^= a >> 29;
        b = (b + v + 0x9E3779B97F4A7C15ull) * 0xBF58476D1CE4E5B9ull;
        b ^= b >> 31;
    }
};
}  // namespace

PositionKey KeyOf(const PuzzleState& state) {
    KeyMixer mix;
    for (size_t i = 0; i < state.stacks.size(); ++i) {
        const Stack& stack = state.stacks[i];
        // Characters start at bit 24, so the first word has room for five. With six, shift reaches
        // 64 after the fifth, the word is mixed in and the sixth starts a new word at bit 0.
        uint64_t word = static_cast<uint64_t>(state.obstacles[i]) | uint64_t{state.pipeNext[i]} << 8 |
                        uint64_t{static_cast<uint8_t>(stack.size())} << 16;
        int shift = 24;
        for (const TypeId t : stack) {
            if (shift == 64) {
                mix.Add(word);
                word = 0;
                shift = 0;
            }
            word |= uint64_t{t} << shift;
            shift += 8;
        }
        mix.Add(word);
    }
    mix.Add(0xFFFF'FFFF'FFFF'FFFFull);
    for (const TypeId t : state.row) mix.Add(t);
    mix.Add(state.row.size());
    // Finish both streams so that nearby inputs spread over all bits.
    auto finish = [](uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    return {finish(mix.a), finish(mix.b ^ mix.a)};
}

SolveResult PuzzleSolver::Solve(const PuzzleState& start) {
    _losing.clear();
    _examined = 0;
    _gaveUp = false;
    SolveResult result;
    // A start already won needs no taps. One that is lost, or won in a way the options refuse,
    // makes Search return false at once and comes out as Unwinnable.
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
    int distinct = 0;
    for (size_t i = 0; i < next.row.size(); ++i)
        distinct += std::find(next.row.begin(), next.row.begin() + static_cast<std::ptrdiff_t>(i), next.row[i]) ==
                            next.row.begin() + static_cast<std::ptrdiff_t>(i)
                        ? 1
                        : 0;
    // Length outweighs kinds while rows stay short: a row A B A gives 3 * 16 + 2 = 50, two
    // different characters give 34.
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
    const PositionKey key = KeyOf(state);
    if (_losing.count(key)) return false;
    // Known dead ends return before this count and use no budget. With maxStates at 100, the 101st
    // position gives up and statesExamined reads 101.
    if (++_examined > _options.maxStates) {
        _gaveUp = true;
        return false;
    }

    std::vector<Pos> ready;
    ReadyStacksInto(_puzzle, state, ready);
    std::vector<Move> moves;
    moves.reserve(ready.size());
    for (const Pos tap : ready) {
        if (_options.onlyStacksInView && !IsInPlainView(_puzzle, state, tap)) continue;
        PuzzleState next = state;
        TapReadyStack(_puzzle, next, tap);
        if (next.outcome == Outcome::Lost) continue;
        if (next.outcome == Outcome::Won && !IsCleanWin(_puzzle, next, _options)) continue;
        // Measured after the tap's matches have left the row: with maxRow at 5, a tap that leaves
        // six characters is dropped.
        if (_options.maxRow >= 0 && static_cast<int>(next.row.size()) > _options.maxRow) continue;
        moves.push_back({tap, std::move(next), 0});
    }
    for (Move& move : moves) move.rank = Rank(move.next);
    std::stable_sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.rank < b.rank; });

    for (const Move& move : moves) {
        // Wins the options refuse were dropped above, so a Won here can end the search.
        if (move.next.outcome == Outcome::Won || Search(move.next, tapsReversed)) {
            tapsReversed.push_back(move.tap);
            return true;
        }
        if (_gaveUp) return false;
    }
    // A search cut short proves nothing about this position.
    if (!_gaveUp) _losing.insert(key);
    return false;
}

ReplayResult Replay(const Puzzle& puzzle, const PuzzleState& start, const std::vector<Pos>& taps) {
    ReplayResult result{start};
    for (size_t i = 0; i < taps.size(); ++i) {
        if (result.end.outcome != Outcome::Playing) {
            // With five taps and a win on index 2, the loop stops at i = 3 and reports 5 - 3 = 2.
            result.tapsAfterEnd = static_cast<int>(taps.size() - i);
            break;
        }
        // Must come before the tap, which changes the stacks this looks at. A hidden tap is only
        // noted and still played.
        if (result.hiddenTap < 0 && !IsInPlainView(puzzle, result.end, taps[i])) result.hiddenTap = static_cast<int>(i);
        if (!Tap(puzzle, result.end, taps[i])) {
            result.refusedTap = static_cast<int>(i);
            break;
        }
    }
    return result;
}

}  // namespace stack_rules
