// The endless levels: made from the global index alone, the same board on every call and in
// every process, every fifth one hard, the same object on a restart, and a pool level (never an
// unproven one) when none can be made.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Log.h"
#include "framework/data/GridLevelData.h"
#include "framework/data/GridLevelPartData.h"
#include "framework/data/LevelData.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/level/assets/AssetDatabase.h"
#include "framework/support/ShippedAssets.h"
#include "game/ProceduralLevels.h"
#include "game/rules/PuzzleFromLevel.h"
#include "game/rules/PuzzleSolver.h"

namespace {

const _LMR::AssetDatabase& Assets() { return test_support::ShippedAssets(); }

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

// The solver wins every part as the game reads it.
bool Proven(const _LMR::LevelData& level) {
    if (level.LevelParts().empty()) return false;
    for (const _LMR::LevelPartData* part : level.LevelParts()) {
        const auto* grid = dynamic_cast<const _LMR::GridLevelPartData*>(part);
        if (grid == nullptr) return false;
        const stack_rules::PuzzleBuild build = stack_rules::BuildPuzzle(*grid);
        if (!build.Usable()) return false;
        stack_rules::PuzzleSolver solver(build.puzzle);
        if (solver.Solve(build.start).status != stack_rules::SolveStatus::Solved) return false;
    }
    return true;
}

// Endless levels start after the main ones.
int MainCount() { return Assets().FindContainer("main")->Count(); }

TEST(ProceduralLevels, TheSameIndexGivesTheSameProvenBoardAndEveryFifthIsHard) {
    const _LMR::GridLevelData& shell = *Assets().FindLevel("Endless");
    ProceduralLevels first(Assets(), MainCount(), {}, std::chrono::milliseconds(1000));
    ProceduralLevels second(Assets(), MainCount(), {}, std::chrono::milliseconds(1000));
    for (int n = 0; n < 10; ++n) {
        SCOPED_TRACE("endless level " + std::to_string(n + 1));
        const _LMR::LevelData* a = first.LevelFor(shell, MainCount() + n);
        ASSERT_TRUE(first.LastCall().made);
        const _LMR::LevelData* b = second.LevelFor(shell, MainCount() + n);
        ASSERT_NE(a, &shell);
        EXPECT_EQ(a->Name(), "Endless" + std::to_string(n + 1));
        EXPECT_EQ(Board(*a), Board(*b)) << "made from the index alone";
        EXPECT_EQ(a->IsHardLevel(), n % 5 == 4);
        EXPECT_EQ(a->tier, n % 5 == 4 ? "hard" : "normal");
        EXPECT_TRUE(Proven(*a));
    }
    EXPECT_NE(Board(*first.LevelFor(shell, MainCount())), Board(*first.LevelFor(shell, MainCount() + 1)));
}

TEST(ProceduralLevels, ARestartReplaysTheVeryLevelItWasGiven) {
    const _LMR::GridLevelData& shell = *Assets().FindLevel("Endless");
    ProceduralLevels levels(Assets(), MainCount(), {});
    const _LMR::LevelData* played = levels.LevelFor(shell, MainCount() + 7);
    EXPECT_EQ(levels.LevelFor(shell, MainCount() + 7), played);
    EXPECT_TRUE(levels.LastCall().cached);
}

// Without the entity types the made boards cannot be read: the pool's levels are played, and
// without a pool the authored board, never an unread one.
TEST(ProceduralLevels, ALevelThatCannotBeMadeFallsBackOnThePoolThenOnTheShell) {
    engine::Log::SetConsoleEnabled(false);
    const _LMR::GridLevelData& shell = *Assets().FindLevel("Endless");
    const _LMR::GridLevelData* pool[] = {Assets().FindLevel("Loop1"), Assets().FindLevel("Loop2")};
    _LMR::AssetDatabase empty;
    ProceduralLevels withPool(empty, MainCount(), {pool[0], pool[1]});
    EXPECT_EQ(withPool.LevelFor(shell, MainCount()), pool[0]);
    EXPECT_FALSE(withPool.LastCall().made);
    EXPECT_EQ(withPool.LevelFor(shell, MainCount() + 3), pool[1]);
    for (const _LMR::LevelData* level : pool) EXPECT_TRUE(Proven(*level)) << level->Name() << " is no proven fallback";
    ProceduralLevels withoutPool(empty, MainCount(), {});
    EXPECT_EQ(withoutPool.LevelFor(shell, MainCount() + 2), &shell);
    EXPECT_TRUE(Proven(shell));
}

}  // namespace
