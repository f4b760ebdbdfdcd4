/*
 * Keeps one process-wide maker that replaces authored levels, and falls back to the authored level
 * when the maker is unset or returns null.
 */
#include "framework/data/LevelDataRandomizer.h"

#include "engine/core/ProcessState.h"

namespace _LMR {

namespace {
// Built on first use, so it exists whichever static initializer reaches it first.
LevelDataRandomizer::LevelMaker& Maker() {
    static LevelDataRandomizer::LevelMaker maker;
    return maker;
}
engine::ResetHook s_resetMaker([] { Maker() = nullptr; });
}  // namespace

void LevelDataRandomizer::SetLevelMaker(LevelMaker maker) { Maker() = std::move(maker); }

const LevelData* LevelDataRandomizer::Randomize(const LevelData& levelData, int globalIndex) const {
    const LevelData* made = Maker() ? Maker()(levelData, globalIndex) : nullptr;
    return made != nullptr ? made : &levelData;
}

// With 3 and 6 set, the draw is 3, 4 or 5.
int LevelDataRandomizer::Randomize(LevelData& /*levelData*/) const {
    return engine::Random::Range(minObjectCount, maxObjectCount);
}

double LevelDataRandomizer::GetRandomRange(engine::SystemRandom& random, double minimum, double maximum) {
    return minimum + (maximum - minimum) * random.NextDouble();
}

}  // namespace _LMR
