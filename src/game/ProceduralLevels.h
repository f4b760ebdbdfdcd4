#pragma once
// The endless levels after the main ones. Each is made when it is loaded, from its global index
// alone, by the level generator: the same index gives the same board on every machine, and a
// restart replays the very same level. Every fifth one aims at the hard band and is announced as
// hard, the others at the normal band. A level is proven winnable (the generator replays the line
// it was built around and the solver finds a win of its own) before it is handed out; when no
// proven level is made within the time budget, a level of the shipped pool (proven by the level
// gate) is played instead, never an unproven one.
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/rules/DifficultyTiers.h"

namespace _LMR {
class AssetDatabase;
class GridLevelData;
class GridLevelPartData;
class LevelData;
}  // namespace _LMR

class ProceduralLevels {
public:
    static constexpr uint64_t kSeed = 0x5AC4'2026;
    static constexpr int kMaxAttempts = 12;
    static constexpr std::chrono::milliseconds kDefaultBudget{50};

    // pool: proven levels to fall back on (may be empty: then the shell itself is played).
    ProceduralLevels(const _LMR::AssetDatabase& database, int mainCount, std::vector<const _LMR::LevelData*> pool,
                     std::chrono::milliseconds budget = kDefaultBudget);
    ~ProceduralLevels();
    ProceduralLevels(const ProceduralLevels&) = delete;
    ProceduralLevels& operator=(const ProceduralLevels&) = delete;

    // The level to play at globalIndex (from the main level count on). `shell` is the authored
    // procedural level, played when there is neither a made level nor a pool.
    const _LMR::LevelData* LevelFor(const _LMR::LevelData& shell, int globalIndex);

    // What the index asks for: every fifth endless level is hard.
    stack_rules::Tier TierFor(int globalIndex) const;

    // What the last LevelFor did, for tools and benchmarks.
    struct Last {
        bool made = false;    // generated now or earlier (false: the pool or the shell)
        bool cached = false;  // the same index was asked for before
        int attempts = 0;
        double milliseconds = 0;
    };
    const Last& LastCall() const { return _last; }

private:
    struct Made;
    // A proven level for the index, or null when none was made within the budget.
    std::unique_ptr<Made> Make(int globalIndex);

    const _LMR::AssetDatabase& _database;
    int _mainCount;
    std::vector<const _LMR::LevelData*> _pool;
    std::chrono::milliseconds _budget;
    // The last few levels made; the current level is always among them.
    std::deque<std::unique_ptr<Made>> _made;
    Last _last;
};
