#pragma once
// Turns a loaded level part into the puzzle model: the part's spawn records (the very list the
// level controller spawns at the part's start, in its order) fill the stacks and obstacles.
// The one piece of the rules library that reads the framework's level data; the model itself
// knows nothing of it.
//
// How a type becomes a piece of the model, as the app's prefabs make it: a box or pipe template
// kind is a box or pipe; the "Wall" prefab is a wall; any other type with a prefab is a character
// whose kind is its type string. A type without a prefab never spawns, on the board or out of a
// box or pipe.
#include <string>
#include <vector>

#include "game/rules/Puzzle.h"

namespace _LMR {
class GridLevelPartData;
}

namespace stack_rules {

inline constexpr const char* kWallPrefab = "Wall";

struct PuzzleBuild {
    Puzzle puzzle;
    PuzzleState start;
    // Data the model cannot play; the puzzle is unusable when this is not empty.
    std::vector<std::string> problems;
    // Data the model plays, but that the game shows oddly (overlapping pieces, two obstacles).
    std::vector<std::string> notes;

    bool Usable() const { return problems.empty(); }
};

// exitColumn < 0 puts the exit at the centre column of the front border row, as the game scene does
// (left of the middle on even widths). Any column from 0 to width - 1 gives the same readiness: the
// whole front border row is walkable.
PuzzleBuild BuildPuzzle(const _LMR::GridLevelPartData& part, int exitColumn = -1, int slotCount = 7);

}  // namespace stack_rules
