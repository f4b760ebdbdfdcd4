/*
 * Keeps the generator in an optional; emplace discards the old state, so the sequence restarts
 * from the seed.
 */
#include "framework/level/RandomManager.h"

#include "framework/data/LevelData.h"

namespace _LMR {

engine::SystemRandom* RandomManager::RNG() {
    RandomManager* manager = Instance();
    return manager != nullptr && manager->_rng ? &*manager->_rng : nullptr;
}

void RandomManager::Initialize(const LevelData& levelData) { _rng.emplace(levelData.Seed()); }

}  // namespace _LMR
