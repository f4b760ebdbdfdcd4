// The endless levels: made from the global index alone, the same board on every call and in
// every process, every fifth one hard, the same object on a restart, and a pool level (never an
// unproven one) when none can be made.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Log.h"
#include "framework/data/GridLevelData.h"
#include "framework/data/GridLevelPartData.h"
#include "framework/data/LevelData.h"
#include "framework/level/assets/AssetDatabase.h"
#include "framework/level/assets/AssetLoader.h"
#include "game/ProceduralLevels.h"
#include "game/rules/PuzzleFromLevel.h"
#include "game/rules/PuzzleSolver.h"

namespace {

const _LMR::AssetDatabase& Assets() {
    static const auto* database = [] {
        auto* db = new _LMR::AssetDatabase();
        _LMR::AssetLoader::LoadFolder(SP_ASSETS_DIR, *db);
        return db;
    }();
    return *database;
}

// Every part's cells, layer by layer, by type name.
std::vector<std::string> Board(const _LMR::LevelData& level) {
    std::vector<std::string> cells;
    for (const _LMR::LevelPartData* part : level.LevelParts()) {
        const auto* grid = dynamic_cast<const _LMR::GridLevelPartData*>(part);
        if (grid == nullptr) continue;
        for (const auto& layer : grid->LevelLayers())
            for (const _LMR::GridEntityType* type : layer.typeSpawnData) cells.push_back(type ? type->Type() : ".");
        cells.push_back("|");
    }
    return cells;
}

constexpr int kMain = 63;

TEST(ProceduralLevels, TheSameIndexGivesTheSameProvenBoardAndEveryFifthIsHard) {
    const _LMR::GridLevelData& shell = *Assets().FindLevel("Endless");
    ProceduralLevels first(Assets(), kMain, {}, std::chrono::milliseconds(1000));
    ProceduralLevels second(Assets(), kMain, {}, std::chrono::milliseconds(1000));
    for (int n = 0; n < 10; ++n) {
        SCOPED_TRACE("endless level " + std::to_string(n + 1));
        const _LMR::LevelData* a = first.LevelFor(shell, kMain + n);
        ASSERT_TRUE(first.LastCall().made);
        const _LMR::LevelData* b = second.LevelFor(shell, kMain + n);
        ASSERT_NE(a, &shell);
        EXPECT_EQ(a->Name(), "Endless" + std::to_string(n + 1));
        EXPECT_EQ(Board(*a), Board(*b)) << "made from the index alone";
        EXPECT_EQ(a->IsHardLevel(), n % 5 == 4);
        EXPECT_EQ(a->tier, n % 5 == 4 ? "hard" : "normal");
        // Proven: the solver wins every part as the game reads it.
        for (const _LMR::LevelPartData* part : a->LevelParts()) {
            const stack_rules::PuzzleBuild build = stack_rules::BuildPuzzle(*dynamic_cast<const _LMR::GridLevelPartData*>(part));
            ASSERT_TRUE(build.Usable());
            stack_rules::PuzzleSolver solver(build.puzzle);
            EXPECT_EQ(solver.Solve(build.start).status, stack_rules::SolveStatus::Solved);
        }
    }
    EXPECT_NE(Board(*first.LevelFor(shell, kMain)), Board(*first.LevelFor(shell, kMain + 1)));
}

TEST(ProceduralLevels, ARestartReplaysTheVeryLevelItWasGiven) {
    const _LMR::GridLevelData& shell = *Assets().FindLevel("Endless");
    ProceduralLevels levels(Assets(), kMain, {});
    const _LMR::LevelData* played = levels.LevelFor(shell, kMain + 7);
    EXPECT_EQ(levels.LevelFor(shell, kMain + 7), played);
    EXPECT_TRUE(levels.LastCall().cached);
}

// Without the entity types the made boards cannot be read: the pool's levels are played, and
// without a pool the authored board, never an unread one.
TEST(ProceduralLevels, ALevelThatCannotBeMadeFallsBackOnThePoolThenOnTheShell) {
    engine::Log::SetConsoleEnabled(false);
    const _LMR::GridLevelData& shell = *Assets().FindLevel("Endless");
    const _LMR::GridLevelData* pool[] = {Assets().FindLevel("Loop1"), Assets().FindLevel("Loop2")};
    _LMR::AssetDatabase empty;
    ProceduralLevels withPool(empty, kMain, {pool[0], pool[1]});
    EXPECT_EQ(withPool.LevelFor(shell, kMain), pool[0]);
    EXPECT_FALSE(withPool.LastCall().made);
    EXPECT_EQ(withPool.LevelFor(shell, kMain + 3), pool[1]);
    ProceduralLevels withoutPool(empty, kMain, {});
    EXPECT_EQ(withoutPool.LevelFor(shell, kMain + 2), &shell);
}

}  // namespace
