#include "game/rules/PuzzleHints.h"

#include <algorithm>

#include "game/rules/PuzzleRules.h"
#include "game/rules/PuzzleSolver.h"

namespace stack_rules {

namespace {
// With every character in play, only triples leave: a kind whose count is not a multiple of
// three can never be cleared. Settles the hopeless boards at once, whose searches are the longest.
bool CountsCanNeverClear(const Puzzle& puzzle, const PuzzleState& position) {
    if (CharactersHeld(puzzle, position) > 0) return false;
    std::vector<int> counts(puzzle.typeNames.size() + 1, 0);
    auto add = [&counts](TypeId t) {
        if (t >= counts.size()) counts.resize(size_t{t} + 1, 0);
        ++counts[t];
    };
    for (const Stack& stack : position.stacks)
        for (const TypeId t : stack) add(t);
    for (const TypeId t : position.row) add(t);
    return std::any_of(counts.begin(), counts.end(), [](int n) { return n % 3 != 0; });
}
}  // namespace

Hint FindHint(const Puzzle& puzzle, const PuzzleState& position, const HintOptions& options, std::vector<Pos>* line) {
    Hint hint;
    if (line != nullptr) line->clear();
    if (position.outcome != Outcome::Playing) {
        hint.kind = HintKind::Over;
        return hint;
    }
    if (CountsCanNeverClear(puzzle, position)) {
        hint.kind = HintKind::NoWinningTap;
        return hint;
    }
    // The game calls a part won as soon as no character is left in play, whatever boxes and pipes
    // still hold; the hint counts a win the same way.
    SolveOptions solve{.maxStates = options.maxStates, .acceptHeldCharacters = true, .onlyStacksInView = true};
    SolveResult result = PuzzleSolver(puzzle, solve).Solve(position);
    hint.statesExamined = result.statesExamined;
    if (result.status != SolveStatus::Solved) {
        // The wider search decides alone: it proves a loss, or finds a line through a hidden stack.
        solve.onlyStacksInView = false;
        result = PuzzleSolver(puzzle, solve).Solve(position);
        hint.statesExamined += result.statesExamined;
    }
    switch (result.status) {
        case SolveStatus::Solved:
            // A playing position is never won already, so the line has a first tap.
            hint.kind = result.taps.empty() ? HintKind::NotFound : HintKind::Tap;
            if (!result.taps.empty()) hint.tap = result.taps.front();
            if (line != nullptr) *line = std::move(result.taps);
            break;
        case SolveStatus::Unwinnable:
            hint.kind = HintKind::NoWinningTap;
            break;
        case SolveStatus::GaveUp:
            hint.kind = HintKind::NotFound;
            break;
    }
    return hint;
}

void PuzzleHints::Start(Puzzle puzzle, PuzzleState start) {
    _puzzle = std::move(puzzle);
    _position = std::move(start);
    _started = true;
    _inStep = true;
    _lineReversed.clear();
    _provenLost = false;
}

bool PuzzleHints::Play(Pos tap) {
    if (!_started || !_inStep) return false;
    if (!Tap(_puzzle, _position, tap)) {
        _inStep = false;
        _lineReversed.clear();
        return false;
    }
    if (!_lineReversed.empty() && _lineReversed.back() == tap) _lineReversed.pop_back();
    else _lineReversed.clear();
    return true;
}

Hint PuzzleHints::Next() {
    Hint hint;
    if (!_started || !_inStep) return hint;
    if (_position.outcome != Outcome::Playing) {
        hint.kind = HintKind::Over;
        return hint;
    }
    if (_provenLost) {
        hint.kind = HintKind::NoWinningTap;
        return hint;
    }
    if (!_lineReversed.empty()) {
        hint.kind = HintKind::Tap;
        hint.tap = _lineReversed.back();
        return hint;
    }
    std::vector<Pos> line;
    hint = FindHint(_puzzle, _position, _options, &line);
    if (hint.kind == HintKind::NoWinningTap) _provenLost = true;
    _lineReversed.assign(line.rbegin(), line.rend());
    return hint;
}

}  // namespace stack_rules
