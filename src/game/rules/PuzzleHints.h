#pragma once
// Hints on the rules model: the tap to take now so that the part can still be won.
//
// A hint is the first tap of a winning line the solver found from the position, so it never
// loses and never leads into a dead end. The search is bounded by the positions it may examine,
// not by time, so the same position always gets the same answer on every machine. Stacks the
// camera sees (IsInPlainView) are preferred; only when no winning line keeps to them is every
// ready stack considered. "No winning tap" is said only when the whole search proves it.
//
// PuzzleHints follows a part as it is played: Start with the part's model, Play every tap the
// game accepted, Next for the hint. It keeps the line of the last hint while the player follows
// it (the rest of a winning line still wins), and it remembers a position proven lost (nothing
// played from there can win), so only a tap off the line costs a new search.
#include <cstddef>
#include <vector>

#include "game/rules/Puzzle.h"

namespace stack_rules {

struct HintOptions {
    // Positions one search may examine; a hint makes at most two searches. Shipped levels need
    // at most a few hundred; the whole budget of both searches takes about 10 ms on a desktop
    // core (bench/hint_bench reports it), so a hint stays within 20 ms on a slower phone.
    size_t maxStates = 2'500;
};

enum class HintKind {
    Tap,           // `tap` keeps the part winnable
    NoWinningTap,  // every line from here loses
    NotFound,      // the search ran out of positions before it could tell
    Over,          // the part is already won or lost
};

struct Hint {
    HintKind kind = HintKind::NotFound;
    Pos tap{};
    // Positions examined to answer (0 when the kept line answered).
    size_t statesExamined = 0;
};

// A hint from scratch, with the winning line it starts (empty unless kind is Tap).
Hint FindHint(const Puzzle& puzzle, const PuzzleState& position, const HintOptions& options,
              std::vector<Pos>* line = nullptr);

class PuzzleHints {
public:
    explicit PuzzleHints(HintOptions options = {}) : _options(options) {}

    void Start(Puzzle puzzle, PuzzleState start);
    // A tap the game accepted. False when the model sends nothing there: the model no longer
    // follows the game, and hints stay NotFound until the next Start.
    bool Play(Pos tap);
    Hint Next();

    bool Started() const { return _started; }
    bool InStep() const { return _inStep; }
    const Puzzle& GetPuzzle() const { return _puzzle; }
    const PuzzleState& Position() const { return _position; }

private:
    HintOptions _options;
    Puzzle _puzzle;
    PuzzleState _position;
    bool _started = false;
    bool _inStep = false;
    // The rest of the last hint's winning line, next tap last (popped as it is played).
    std::vector<Pos> _lineReversed;
    bool _provenLost = false;
};

}  // namespace stack_rules
