#pragma once
// Randomizing settings a level can carry. Randomize draws an object count but, for now, applies it
// to nothing: no step of the game generates level content from it.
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

    // minimum + (maximum - minimum) * r, with r the generator's next double in [0, 1).
    static double GetRandomRange(engine::SystemRandom& random, double minimum, double maximum);

    int minObjectCount = 0;
    int maxObjectCount = 0;
};

}  // namespace _LMR
