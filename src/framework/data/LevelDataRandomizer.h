#pragma once
// Randomizing settings a level can carry. Randomize(level) draws an object count and applies it to
// nothing. Randomize(level, globalIndex) is how a level marked randomizeOnLoad gets its content:
// the game installs a level maker (the endless levels), and the loader plays what it makes.
#include <functional>

#include "engine/core/Random.h"
#include "framework/data/DataAsset.h"

namespace _LMR {

class LevelData;

class LevelDataRandomizer : public DataAsset {
public:
    using DataAsset::DataAsset;

    // Draws an object count from the engine's global generator in [minObjectCount, maxObjectCount).
    // Returns the count drawn so that tools can show it; the level itself is left unchanged.
    int Randomize(LevelData& levelData) const;

    // Makes the level to play at a global index from an authored level; null keeps that level.
    using LevelMaker = std::function<const LevelData*(const LevelData& levelData, int globalIndex)>;
    // The game's maker (none until one is set; a process reset removes it).
    static void SetLevelMaker(LevelMaker maker);
    // What the maker makes of levelData for that global index, or levelData itself without a maker.
    const LevelData* Randomize(const LevelData& levelData, int globalIndex) const;

    // minimum + (maximum - minimum) * r, with r the generator's next double in [0, 1).
    static double GetRandomRange(engine::SystemRandom& random, double minimum, double maximum);

    int minObjectCount = 0;
    int maxObjectCount = 0;
};

}  // namespace _LMR
