/*
 * Measures how hard a part is by playing and searching the rules model: states are copied, a stack
 * is tapped on the copy, and the copies are judged by rank or by whether they can still be won.
 * MeasureFigures takes the four win rates first, then asks a memo of settled positions whether the
 * start can be won, and goes on to first moves, dead ends and free slots only if it can. The
 * dead-end share comes from an exact walk over positions when that fits the limits, else from
 * seeded random plays with a fresh memo.
 */
#include "game/rules/PuzzleFigures.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "game/rules/PuzzleRules.h"
#include "game/rules/PuzzleSolver.h"
#include "game/rules/RulesRandom.h"

namespace stack_rules {

std::vector<Pos> PlayerTaps(const Puzzle& puzzle, const PuzzleState& state) {
    std::vector<Pos> taps;
    ReadyStacksInto(puzzle, state, taps);
    // Erasing keeps the board order of the ready stacks, so an equal state gives an equal list;
    // the seeded random draws below rely on that to repeat.
    std::erase_if(taps, [&](Pos p) { return !IsInPlainView(puzzle, state, p); });
    return taps;
}

namespace {

// Lowest rank reachable within lookAhead more taps, lower being better. A branch that ends early,
// or has no stack in view to tap, is judged by the rank of the position where it stopped.
int BestRankAhead(const Puzzle& puzzle, const PuzzleState& state, int lookAhead) {
    const int here = PuzzleSolver::Rank(state);
    // TapReadyStack does not check the outcome itself, so a finished game must stop here.
    if (lookAhead <= 0 || state.outcome != Outcome::Playing) return here;
    int best = 0;
    bool any = false;
    for (const Pos tap : PlayerTaps(puzzle, state)) {
        PuzzleState next = state;
        TapReadyStack(puzzle, next, tap);
        const int rank = BestRankAhead(puzzle, next, lookAhead - 1);
        if (!any || rank < best) best = rank;
        any = true;
    }
    return any ? best : here;
}

// Settles whether positions can still be won, remembering every answer. A position whose row
// holds more than maxRow characters after a tap counts as lost (for the free-slot figure).
class Fates {
public:
    Fates(const Puzzle& puzzle, size_t maxPositions, int maxRow)
        : _puzzle(puzzle), _maxPositions(maxPositions), _maxRow(maxRow) {}

    // Depth-first search with a memo. A false is a proven loss only while GaveUp() is false; once
    // the budget is spent it can also mean "not settled", so callers that need proof ask GaveUp()
    // afterwards.
    bool Winnable(const PuzzleState& state) {
        if (state.outcome == Outcome::Won) return true;
        if (state.outcome == Outcome::Lost || static_cast<int>(state.row.size()) > _maxRow || _gaveUp) return false;
        const PositionKey key = KeyOf(state);
        if (const auto it = _known.find(key); it != _known.end()) return it->second;
        // The budget counts settled positions, not those still open further up the recursion.
        // Giving up is permanent for this object.
        if (_known.size() >= _maxPositions) {
            _gaveUp = true;
            return false;
        }
        std::vector<std::pair<int, PuzzleState>> moves;
        for (const Pos tap : PlayerTaps(_puzzle, state)) {
            PuzzleState next = state;
            TapReadyStack(_puzzle, next, tap);
            // std::move is only a cast here: the pair is built inside emplace_back, after Rank has
            // read next.
            moves.emplace_back(PuzzleSolver::Rank(next), std::move(next));
        }
        // Trying the best-ranked move first tends to reach a win sooner, and the loop stops at the
        // first one. The stable sort leaves ties in board order, so the same positions are settled
        // on each run.
        std::stable_sort(moves.begin(), moves.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        bool won = false;
        for (const auto& [rank, next] : moves) {
            if (Winnable(next)) {
                won = true;
                break;
            }
        }
        // A search that was cut short has proven nothing, so its result must not enter the memo.
        if (_gaveUp) return false;
        _known.emplace(key, won);
        return won;
    }

    bool GaveUp() const { return _gaveUp; }
    size_t Known() const { return _known.size(); }

private:
    const Puzzle& _puzzle;
    size_t _maxPositions;
    int _maxRow;
    // Answers hold only for this object's _maxRow, so searches with another row limit need their
    // own Fates.
    std::unordered_map<PositionKey, bool, PositionKeyHash> _known;
    bool _gaveUp = false;
};

// Doubles, because the exact walk adds taps weighted by a chance, while sampling adds whole ones.
struct DeadEndCount {
    double taps = 0;
    double fatal = 0;
    double Share() const { return taps == 0 ? 0.0 : fatal / taps; }
};

// Characters still to leave the board: on it, or shut in boxes and pipes. Every tap lowers it.
int CharactersToPlay(const Puzzle& puzzle, const PuzzleState& state) {
    // Row characters are left out. Opening a box only moves its characters onto the board, so the
    // sum falls by the tapped stack alone: a stack of 3 beside a box of 2 goes from 5 to 2.
    int count = CharactersHeld(puzzle, state);
    for (const auto& stack : state.stacks) count += static_cast<int>(stack.size());
    return count;
}

// The exact figure of SampleDeadEnds: every winnable position reachable from the start through
// winnable positions, weighted by the chance that such a random play passes through it.
bool CountEveryDeadEnd(const Puzzle& puzzle, const PuzzleState& start, Fates& fates, size_t maxPositions,
                       DeadEndCount& count) {
    struct Node {
        int toPlay = 0;
        int taps = 0;
        int fatal = 0;
        int keep = 0;  // taps to winnable positions, won ones included
        // Indices into nodes. Two taps leading to the same position list it twice, so it receives
        // both their shares.
        std::vector<size_t> next;
        double chance = 0;
    };
    std::vector<Node> nodes(1);
    nodes[0].toPlay = CharactersToPlay(puzzle, start);
    nodes[0].chance = 1;
    std::unordered_map<PositionKey, size_t, PositionKeyHash> index{{KeyOf(start), 0}};
    std::vector<std::pair<size_t, PuzzleState>> open{{0, start}};
    while (!open.empty()) {
        const auto [at, state] = std::move(open.back());
        open.pop_back();
        // Moved out for the loop and put back after it, since adding nodes below can reallocate
        // the vector and would leave a reference dangling.
        Node node = std::move(nodes[at]);
        for (const Pos tap : PlayerTaps(puzzle, state)) {
            PuzzleState next = state;
            TapReadyStack(puzzle, next, tap);
            ++node.taps;
            if (!fates.Winnable(next)) {
                if (fates.GaveUp()) return false;
                ++node.fatal;
                continue;
            }
            ++node.keep;
            // A won position ends the play: it counts in keep, so it takes its share of the
            // chance, but needs no node.
            if (next.outcome != Outcome::Playing) continue;
            // nodes.size() is the index the new node gets if the position was not met before;
            // otherwise emplace leaves the old index in place.
            const auto [it, added] = index.emplace(KeyOf(next), nodes.size());
            if (added) {
                if (nodes.size() >= maxPositions) return false;
                nodes.emplace_back().toPlay = CharactersToPlay(puzzle, next);
                open.emplace_back(it->second, std::move(next));
            }
            node.next.push_back(it->second);
        }
        nodes[at] = std::move(node);
    }
    // Every tap lowers the characters still to play, so positions with more of them come first.
    std::vector<size_t> order(nodes.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // With this order a node's chance has received all its shares before it is passed on.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return nodes[a].toPlay > nodes[b].toPlay; });
    for (const size_t i : order) {
        const Node& node = nodes[i];
        count.taps += node.chance * node.taps;
        count.fatal += node.chance * node.fatal;
        // A start with 4 taps, 1 of them fatal, adds 4 to taps and 1 to fatal and hands each of
        // its 3 other taps a chance of 1/3. As no play meets a position twice, the sums are the
        // expected taps per play.
        for (const size_t next : node.next) nodes[next].chance += node.chance / node.keep;
    }
    return true;
}

// Positions met along random plays that only ever take taps keeping the part winnable, pooled:
// fatal taps met over taps met.
void SampleDeadEnds(const Puzzle& puzzle, const PuzzleState& start, Fates& fates, int plays, uint64_t seed,
                    DeadEndCount& count) {
    RulesRandom random(seed);
    std::vector<PuzzleState> keep;
    for (int play = 0; play < plays && !fates.GaveUp(); ++play) {
        PuzzleState state = start;
        while (state.outcome == Outcome::Playing) {
            keep.clear();
            for (const Pos tap : PlayerTaps(puzzle, state)) {
                PuzzleState next = state;
                TapReadyStack(puzzle, next, tap);
                ++count.taps;
                if (fates.Winnable(next)) {
                    keep.push_back(std::move(next));
                } else {
                    ++count.fatal;
                }
            }
            // Random.Below needs something to choose from; with no winnable tap the walk ends
            // here.
            if (keep.empty()) break;
            state = keep[random.Below(static_cast<uint32_t>(keep.size()))];
        }
    }
}

}  // namespace

// Each step gathers the taps tied for the lowest rank and draws one. With lookAhead 0 all ranks
// stay 0, so all taps tie; with -1 a losing tap ranks 1, so it is drawn only when all of them
// lose.
double WinRate(const Puzzle& puzzle, const PuzzleState& start, int lookAhead, int plays, uint64_t seed) {
    if (plays <= 0) return 0.0;
    RulesRandom random(seed);
    int wins = 0;
    std::vector<PuzzleState> choices;
    for (int play = 0; play < plays; ++play) {
        PuzzleState state = start;
        while (state.outcome == Outcome::Playing) {
            choices.clear();
            int best = 0;
            for (const Pos tap : PlayerTaps(puzzle, state)) {
                PuzzleState next = state;
                TapReadyStack(puzzle, next, tap);
                int rank = 0;
                if (lookAhead < 0) rank = next.outcome == Outcome::Lost ? 1 : 0;
                // The tap just made is the first of the lookAhead taps, hence one less.
                if (lookAhead > 0) rank = BestRankAhead(puzzle, next, lookAhead - 1);
                if (choices.empty() || rank < best) {
                    choices.clear();
                    best = rank;
                }
                if (rank == best) choices.push_back(std::move(next));
            }
            // With no stack in view to tap the play stops unfinished and is not counted as a win.
            if (choices.empty()) break;
            state = choices[random.Below(static_cast<uint32_t>(choices.size()))];
        }
        if (state.outcome == Outcome::Won) ++wins;
    }
    return static_cast<double>(wins) / plays;
}

Figures MeasureFigures(const Puzzle& puzzle, const PuzzleState& start, const FigureOptions& options) {
    Figures figures;
    for (const auto& stack : start.stacks) figures.stackCells += stack.empty() ? 0 : 1;
    for (const Obstacle o : start.obstacles) figures.stackCells += o == Obstacle::Box ? 1 : 0;

    figures.r0 = WinRate(puzzle, start, 0, options.plays, options.seed);
    figures.r1 = WinRate(puzzle, start, -1, options.plays, options.seed);
    figures.g1 = WinRate(puzzle, start, 1, options.plays, options.seed);
    figures.g2 = WinRate(puzzle, start, 2, options.lookTwoPlays, options.seed);

    // After a tap, a row still in play is shorter than slotCount, so this limit cuts off nothing
    // beyond the game's own losses.
    Fates fates(puzzle, options.maxPositions, puzzle.slotCount);
    figures.winnable = fates.Winnable(start);
    if (!figures.winnable) return figures;

    for (const Pos tap : PlayerTaps(puzzle, start)) {
        PuzzleState next = start;
        TapReadyStack(puzzle, next, tap);
        ++figures.firstMoves;
        figures.winningFirstMoves += fates.Winnable(next) ? 1 : 0;
    }

    DeadEndCount count;
    figures.deadEndExact = figures.stackCells <= options.exhaustiveStackCells &&
                           CountEveryDeadEnd(puzzle, start, fates, options.maxPositions, count);
    if (!figures.deadEndExact) {
        count = {};
        // A new memo, because the first one may have given up and would then stop the sampling at
        // once.
        Fates sampled(puzzle, options.maxPositions, puzzle.slotCount);
        SampleDeadEnds(puzzle, start, sampled, options.deadEndPlays, options.seed, count);
        figures.positions = sampled.Known();
    } else {
        figures.positions = fates.Known();
    }
    figures.deadEnd = count.Share();

    // The most slots a winning line can keep free: the largest k for which the part can still be
    // won when a row of more than slotCount - k characters counts as lost.
    figures.fewestFreeSlots = 0;
    for (int k = 1; k <= puzzle.slotCount; ++k) {
        // With 7 slots and k = 2 the row may hold at most 5 characters after a tap, which leaves 2
        // slots free.
        const SolveOptions tight{
            .maxStates = options.maxPositions, .acceptHeldCharacters = true, .maxRow = puzzle.slotCount - k};
        // A line that keeps k + 1 slots free also keeps k free, so nothing larger is worth trying
        // after the first failure.
        if (PuzzleSolver(puzzle, tight).Solve(start).status != SolveStatus::Solved) break;
        figures.fewestFreeSlots = k;
    }
    return figures;
}

}  // namespace stack_rules
