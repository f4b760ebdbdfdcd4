// Making an endless level at load, as the game does it: the level generator's proven level for a
// global index, read into the game's level data (ProceduralLevels::LevelFor), for the 1000
// indices after the main levels. One load must stay within its 50 ms budget, so each row gives
// the median, the 95th percentile and the worst load in milliseconds, and how many loads fell
// back on the pool or needed a second layout; the rows cover every index, then the indices of
// each tier (every fifth endless level is hard).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "framework/data/LevelData.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/level/assets/AssetDatabase.h"
#include "framework/support/ShippedAssets.h"
#include "game/ProceduralLevels.h"

namespace {

constexpr int kIndices = 1000;

const _LMR::AssetDatabase& Assets() { return test_support::ShippedAssets(); }

double Percentile(const std::vector<double>& sorted, double share) {
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(share * static_cast<double>(sorted.size())))];
}

// only: the tier whose indices are loaded, or every index.
void EndlessLevelLoad(benchmark::State& state, std::optional<stack_rules::Tier> only) {
    const _LMR::AssetDatabase& db = Assets();
    const _LMR::LevelDataContainer* mainList = db.FindContainer("main");
    const _LMR::LevelDataContainer* poolList = db.FindContainer("pool");
    const _LMR::LevelData* shell = db.FindLevel("Endless");
    if (mainList == nullptr || poolList == nullptr || shell == nullptr) {
        state.SkipWithError("the shipped assets lack the main list, the pool or the endless level");
        return;
    }
    std::vector<const _LMR::LevelData*> pool(poolList->LevelDatas().begin(), poolList->LevelDatas().end());
    const int mainCount = mainList->Count();

    std::vector<double> ms;
    int fallbacks = 0, retried = 0;
    for (auto _ : state) {
        ProceduralLevels levels(db, mainCount, pool);
        ms.clear();
        fallbacks = retried = 0;
        for (int g = mainCount; g < mainCount + kIndices; ++g) {
            if (only && levels.TierFor(g) != *only) continue;
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(levels.LevelFor(*shell, g));
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            fallbacks += !levels.LastCall().made;
            retried += levels.LastCall().attempts > 1;
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["loads"] = static_cast<double>(ms.size());
    state.counters["median_ms"] = Percentile(ms, 0.5);
    state.counters["p95_ms"] = Percentile(ms, 0.95);
    state.counters["worst_ms"] = ms.back();
    state.counters["pool"] = fallbacks;
    state.counters["retried"] = retried;
}

BENCHMARK_CAPTURE(EndlessLevelLoad, every, std::nullopt)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EndlessLevelLoad, normal, stack_rules::Tier::Normal)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EndlessLevelLoad, hard, stack_rules::Tier::Hard)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
