#pragma once
// One playable part of a level. Grid games use GridLevelPartData.
#include <string>

#include "framework/data/BaseLevelData.h"

namespace _LMR {

class LevelPartData : public BaseLevelData {
public:
    using BaseLevelData::BaseLevelData;

    // Name of the prefab shown as a tutorial while this part is played; empty for none.
    // The grid level controller resolves it through the app's prefab registry.
    const std::string& TutorialPrefab() const { return tutorialPrefab; }

    // A one-line hint shown on screen while this part is played; empty for none.
    const std::string& TutorialHint() const { return tutorialHint; }

    std::string tutorialPrefab;
    std::string tutorialHint;
};

}  // namespace _LMR
