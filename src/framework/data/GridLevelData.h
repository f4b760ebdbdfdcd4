#pragma once
// The level kind of grid games. Its parts are GridLevelPartData; it adds nothing else.
#include "framework/data/LevelData.h"

namespace _LMR {

class GridLevelData : public LevelData {
public:
    using LevelData::LevelData;
};

}  // namespace _LMR
