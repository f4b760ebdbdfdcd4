/*
 * Looks levels up by position or by identity; a lookup by position can trigger the level's file
 * read.
 */
#include "framework/data/LevelDataContainer.h"

#include "framework/data/LevelData.h"

namespace _LMR {

const LevelData* LevelDataContainer::GetLevelData(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    const LevelData* level = levels[static_cast<size_t>(index)];
    return level != nullptr && level->Read() ? level : nullptr;
}

// Compares pointers without reading any level: with A, B, A listed, A gives 0.
int LevelDataContainer::GetIndex(const LevelData* levelData) const {
    for (size_t i = 0; i < levels.size(); ++i) {
        if (levels[i] == levelData) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace _LMR
