#pragma once
// What levels and level parts share: the seed of the level's random generator.
#include <cstdint>

#include "framework/data/DataAsset.h"

namespace _LMR {

class BaseLevelData : public DataAsset {
public:
    using DataAsset::DataAsset;

    // Only a level's seed seeds the random manager; a part's seed is authored but never read.
    int32_t Seed() const { return seed; }

    int32_t seed = 0;
};

}  // namespace _LMR
