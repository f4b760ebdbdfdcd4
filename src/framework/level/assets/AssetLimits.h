#pragma once
// The largest data the game accepts. Each limit keeps a level, or a settings file, within what a
// phone holds in memory and a player can play; anything past one is refused with an error naming
// the file, the field and the limit (assets/README.md lists them). Measured on the headless game:
// a cell costs about 5 KB and a character about 2.3 KB once spawned (bench/README.md).
#include <cstddef>

namespace _LMR {

struct AssetLimits {
    // One asset file, in bytes, and the deepest nesting of lists and objects in it.
    static constexpr size_t kFileBytes = 1 << 20;
    static constexpr int kNestingDepth = 32;
    // A board: each side, and all its cells.
    static constexpr int kBoardSide = 256;
    static constexpr int kBoardCells = 4096;
    static constexpr int kLayers = 16;
    // Characters standing in one cell (its layers plus what a box holds), on one part, in one level.
    static constexpr int kCharactersPerCell = 32;
    static constexpr int kCharactersPerPart = 4096;
    static constexpr int kCharactersPerLevel = 16384;
    // A pipe's releases, and the characters of one release.
    static constexpr int kGroupsPerPipe = 64;
    static constexpr int kCharactersPerGroup = 32;
    static constexpr int kPartsPerLevel = 32;
};

}  // namespace _LMR
