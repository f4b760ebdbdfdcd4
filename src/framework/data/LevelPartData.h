#pragma once
// One playable part of a level. Grid games use GridLevelPartData.
#include <string>

#include "framework/data/BaseLevelData.h"

namespace _LMR {

class GridLevelPartData;

class LevelPartData : public BaseLevelData {
public:
    using BaseLevelData::BaseLevelData;

    // The part as a grid game's part, or none when it is another kind.
    virtual const GridLevelPartData* AsGrid() const { return nullptr; }

    // Name of the prefab shown as a tutorial while this part is played; empty for none.
    // The grid level controller resolves it through the app's prefab registry.
    const std::string& TutorialPrefab() const { return tutorialPrefab; }

    // A one-line hint shown on screen while this part is played; empty for none.
    const std::string& TutorialHint() const { return tutorialHint; }

    std::string tutorialPrefab;
    std::string tutorialHint;
};

// The part as a grid game's part; none for none or for another kind.
inline const GridLevelPartData* AsGridPart(const LevelPartData* part) { return part ? part->AsGrid() : nullptr; }

}  // namespace _LMR
