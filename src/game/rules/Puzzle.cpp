/*
 * Sizes a fresh puzzle state and converts tap lists to and from text, with ParseTaps reading back
 * what FormatTaps writes.
 */
#include "game/rules/Puzzle.h"

#include <charconv>

namespace stack_rules {

// The per-cell vectors get equal lengths, so one CellIndex serves them all; the row starts empty.
PuzzleState EmptyState(const Puzzle& puzzle) {
    PuzzleState state;
    const size_t cells = static_cast<size_t>(puzzle.CellCount());
    state.stacks.resize(cells);
    state.obstacles.assign(cells, Obstacle::None);
    state.pipeNext.assign(cells, 0);
    return state;
}

std::string FormatTaps(const std::vector<Pos>& taps) {
    std::string text;
    for (const Pos tap : taps) {
        if (!text.empty()) text += ' ';
        text += std::to_string(tap.x) + "," + std::to_string(tap.y);
    }
    return text;
}

// Empty text gives true and no taps. On false, taps still holds the pairs read so far. Positions
// are not checked against a board, so "-1,2" parses.
bool ParseTaps(const std::string& text, std::vector<Pos>& taps) {
    taps.clear();
    const char* cursor = text.data();
    const char* const end = text.data() + text.size();
    while (cursor != end) {
        if (*cursor == ' ') {
            ++cursor;
            continue;
        }
        Pos tap;
        auto [afterX, errorX] = std::from_chars(cursor, end, tap.x);
        if (errorX != std::errc() || afterX == end || *afterX != ',') return false;
        auto [afterY, errorY] = std::from_chars(afterX + 1, end, tap.y);
        // from_chars skips no spaces, so "1, 2" fails here.
        if (errorY != std::errc() || (afterY != end && *afterY != ' ')) return false;
        taps.push_back(tap);
        cursor = afterY;
    }
    return true;
}

}  // namespace stack_rules
