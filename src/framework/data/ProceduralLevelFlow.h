#pragma once
// An authoring record pairing a randomizer with a set of levels. Nothing in play reads it yet.
#include <vector>

#include "framework/data/DataAsset.h"

namespace _LMR {

class LevelData;
class LevelDataRandomizer;

class ProceduralLevelFlow : public DataAsset {
public:
    using DataAsset::DataAsset;

    const LevelDataRandomizer* randomizer = nullptr;
    std::vector<const LevelData*> levelData;
};

}  // namespace _LMR
