/*
 * Times ProceduralLevels::LevelFor on 1000 consecutive indices, the first being the size of the
 * "main" container, and prints the spread of the times with how often LastCall reported a level
 * not made or more than one attempt.
 */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>
#include "engine/core/Log.h"
#include "framework/data/LevelData.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/level/assets/AssetLoader.h"
#include "game/ProceduralLevels.h"
int main() {
    engine::Log::SetConsoleEnabled(false);
    _LMR::AssetDatabase db;
    _LMR::AssetLoader::LoadFolder(SP_ASSETS_DIR, db);
    std::vector<const _LMR::LevelData*> pool;
    for (auto* l : db.FindContainer("pool")->LevelDatas()) pool.push_back(l);
    const int main = db.FindContainer("main")->Count();
    ProceduralLevels levels(db, main, pool);
    const _LMR::LevelData& shell = *db.FindLevel("Endless");
    std::vector<double> ms;
    int fallbacks = 0, attemptsOver1 = 0;
    for (int g = main; g < main + 1000; ++g) {
        const auto t0 = std::chrono::steady_clock::now();
        levels.LevelFor(shell, g);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        fallbacks += !levels.LastCall().made;
        attemptsOver1 += levels.LastCall().attempts > 1;
    }
    std::sort(ms.begin(), ms.end());
    // The fixed indices rely on the loop's 1000 samples and on the sort: ms[500] is the upper of
    // the two middle times, ms[950] has 950 entries before it.
    std::printf("1000 endless levels: median %.2f ms, p95 %.2f ms, worst %.2f ms; %d fell back on the pool, %d needed more than one attempt\n",
                ms[500], ms[950], ms.back(), fallbacks, attemptsOver1);
}
