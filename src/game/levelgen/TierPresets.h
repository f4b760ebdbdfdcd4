#pragma once
// Generator parameters that tend to give levels of a difficulty tier. They only aim: the tier of
// a generated level is whatever its measured figures say (DifficultyTiers.h), so a tool that
// needs a tier generates, measures and keeps the levels that fall in its band.
#include <cstdint>

#include "game/levelgen/LevelGenerator.h"
#include "game/rules/DifficultyTiers.h"

namespace level_gen {

// Parameters for one level of the tier, drawn from the tier's ranges with the seed; the level's
// own seed is `seed` too.
GenParams PresetFor(stack_rules::Tier tier, uint64_t seed);

}  // namespace level_gen
