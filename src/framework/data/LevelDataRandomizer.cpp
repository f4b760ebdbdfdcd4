#include "framework/data/LevelDataRandomizer.h"

namespace _LMR {

int LevelDataRandomizer::Randomize(LevelData& /*levelData*/) const {
    return engine::Random::Range(minObjectCount, maxObjectCount);
}

double LevelDataRandomizer::GetRandomRange(engine::SystemRandom& random, double minimum, double maximum) {
    return minimum + (maximum - minimum) * random.NextDouble();
}

}  // namespace _LMR
