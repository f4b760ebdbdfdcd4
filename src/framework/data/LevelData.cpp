#include "framework/data/LevelData.h"

#include <limits>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/data/LevelDataRandomizer.h"

namespace _LMR {

bool LevelData::Read() const {
    // Cleared first: the reader fills this very level, and asks nothing twice.
    if (const PendingLevelReader* reader = std::exchange(_pendingReader, nullptr))
        _unreadable = !reader->ReadLevel(*this);
    return !_unreadable;
}

void LevelData::RandomizeSeed() {
    seed = engine::Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

void LevelData::Randomize(bool /*reloadingTheSameLevel*/) {
    if (levelDataRandomizer == nullptr) {
        engine::Log::Error(fmt::format("Level '{}' has no LevelDataRandomizer to randomize with", Name()));
        return;
    }
    levelDataRandomizer->Randomize(*this);
}

void LevelData::AppendLevelParts(std::span<const LevelPartData* const> parts) {
    // Copy first: the span may be a view of this very list, which growing would invalidate.
    std::vector<const LevelPartData*> added(parts.begin(), parts.end());
    levelParts.insert(levelParts.end(), added.begin(), added.end());
}

}  // namespace _LMR
