#pragma once
// Holds the level's seeded random generator. The level loader reseeds it at the start of every
// load, so whatever level logic draws from RNG() repeats exactly on every play of that level.
#include <optional>

#include "engine/core/Random.h"
#include "framework/core/SingletonBehaviour.h"

namespace _LMR {

class LevelData;

class RandomManager : public SingletonBehaviour<RandomManager> {
public:
    // The registered manager's current generator; null before the first level load (or without
    // a manager).
    static engine::SystemRandom* RNG();

    // Replaces the generator with a new one seeded with the level's seed.
    void Initialize(const LevelData& levelData);

private:
    std::optional<engine::SystemRandom> _rng;
};

}  // namespace _LMR
