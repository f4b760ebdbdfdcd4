#pragma once
// An ordered list of levels: the main levels, or the procedural levels played after them.
#include <span>
#include <vector>

#include "framework/data/DataAsset.h"

namespace _LMR {

class LevelData;

class LevelDataContainer : public DataAsset {
public:
    using DataAsset::DataAsset;

    int Count() const { return static_cast<int>(levels.size()); }
    // The levels as listed. A level only listed at start is read by its first Read (or by
    // GetLevelData): its name is there before, its contents not.
    std::span<const LevelData* const> LevelDatas() const { return levels; }

    // The level at index, read, or nullptr when index is outside 0..Count-1 or the level's file
    // has errors (a level read only when asked for: LevelData::Read).
    const LevelData* GetLevelData(int index) const;
    // Position of that very asset (first occurrence), or -1 when this container does not hold it.
    int GetIndex(const LevelData* levelData) const;
    // Count - 1, so -1 for an empty container.
    int GetLastIndex() const { return Count() - 1; }

    std::vector<const LevelData*> levels;
};

}  // namespace _LMR
