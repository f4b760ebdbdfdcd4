#pragma once
// The stack puzzle reduced to its rules, without any scene: a board of cells, each holding a stack
// of characters (bottom first, in the order they arrived) or one obstacle, and the slot row in
// front of the board. The level solver plays levels on this model.
//
// Grid positions are the game's: x the column from the left edge, y the row from the front edge
// (row 0 is where characters step out onto the front border row).
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace level_solver {

using engine::Int2;

// Characters compare by their type string; the model numbers the strings of a level part.
using TypeId = uint8_t;

enum class Obstacle : uint8_t { None, Wall, Box, Pipe };

enum class Outcome : uint8_t { Playing, Won, Lost };

// What never changes while a part is played: the board's size, where the exit is, the row's
// capacity and what the boxes and pipes hold.
struct Puzzle {
    int width = 0;
    int height = 0;
    // Column of the exit node on the front border row (row -1).
    int exitColumn = 0;
    int slotCount = 7;
    // TypeId -> the characters' type string.
    std::vector<std::string> typeNames;
    // Per cell (CellIndex): a box's characters bottom first, a pipe's groups in release order and
    // the step from the pipe to its output cell.
    std::vector<std::vector<TypeId>> boxContents;
    std::vector<std::vector<std::vector<TypeId>>> pipeGroups;
    std::vector<Int2> pipeFacing;

    int CellCount() const { return width * height; }
    bool OnBoard(Int2 p) const { return p.x >= 0 && p.x < width && p.y >= 0 && p.y < height; }
    int CellIndex(Int2 p) const { return p.x + p.y * width; }
    Int2 PositionOf(int index) const { return {index % width, index / width}; }
};

// Everything a tap changes.
struct PuzzleState {
    // Per cell: the stack, bottom first (arrival order), and the obstacle standing there (a box
    // becomes None when it opens). A cell may hold both; the stack then takes precedence.
    std::vector<std::vector<TypeId>> stacks;
    std::vector<Obstacle> obstacles;
    // Per cell: the next group a pipe releases.
    std::vector<uint8_t> pipeNext;
    // The slot row, slot 0 first.
    std::vector<TypeId> row;
    Outcome outcome = Outcome::Playing;
    int matches = 0;

    friend bool operator==(const PuzzleState&, const PuzzleState&) = default;
};

inline PuzzleState EmptyState(const Puzzle& puzzle) {
    PuzzleState state;
    const size_t cells = static_cast<size_t>(puzzle.CellCount());
    state.stacks.resize(cells);
    state.obstacles.assign(cells, Obstacle::None);
    state.pipeNext.assign(cells, 0);
    return state;
}

inline std::string FormatTaps(const std::vector<Int2>& taps) {
    std::string text;
    for (const Int2 tap : taps) {
        if (!text.empty()) text += ' ';
        text += std::to_string(tap.x) + "," + std::to_string(tap.y);
    }
    return text;
}

// Parses "x,y x,y ..."; false on anything else.
inline bool ParseTaps(const std::string& text, std::vector<Int2>& taps) {
    taps.clear();
    const char* cursor = text.data();
    const char* const end = text.data() + text.size();
    while (cursor != end) {
        if (*cursor == ' ') {
            ++cursor;
            continue;
        }
        Int2 tap{0, 0};
        auto [afterX, errorX] = std::from_chars(cursor, end, tap.x);
        if (errorX != std::errc() || afterX == end || *afterX != ',') return false;
        auto [afterY, errorY] = std::from_chars(afterX + 1, end, tap.y);
        if (errorY != std::errc() || (afterY != end && *afterY != ' ')) return false;
        taps.push_back(tap);
        cursor = afterY;
    }
    return true;
}

}  // namespace level_solver
