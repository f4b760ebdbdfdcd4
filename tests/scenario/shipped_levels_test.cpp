// Every shipped level is won by its scripted taps, played through the real input path on the real
// scene. The taps come from data/solutions.json: one list per level, or one list per part for a
// level of several parts.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "framework/core/GameState.h"
#include "framework/data/LevelData.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/level/LevelLoader.h"
#include "framework/level/assets/AssetDatabase.h"
#include "framework/support/ShippedAssets.h"
#include "game/StackGridLevelController.h"
#include "game/StackManager.h"
#include "scenario/support/ScenarioWorld.h"

using engine::Int2;
using scenario::ScenarioWorld;
using scenario::Seconds;

namespace {

struct Solution {
    std::string level;
    std::vector<std::string> parts;  // one tap list per part
};

void PrintTo(const Solution& s, std::ostream* os) { *os << s.level; }

std::vector<Solution> LoadSolutions() {
    std::vector<Solution> solutions;
    std::ifstream in(scenario::DataFile("solutions.json"));
    const nlohmann::json file = nlohmann::json::parse(in, nullptr, false, true);
    if (!file.is_object()) return solutions;  // no instance at all: the suite reports it uninstantiated
    for (const auto& [level, taps] : file.items()) {
        Solution s{level, {}};
        if (taps.is_string()) s.parts.push_back(taps.get<std::string>());
        else if (taps.is_array())
            for (const auto& part : taps)
                if (part.is_string()) s.parts.push_back(part.get<std::string>());
        solutions.push_back(std::move(s));
    }
    return solutions;
}

// Seconds of play a level may take: generous for each tap, plus the pauses between parts.
int BudgetFor(const std::vector<Int2>& taps) { return Seconds(30.0f + 4.0f * static_cast<float>(taps.size())); }

using test_support::ShippedAssets;

class ShippedLevelWin : public ::testing::TestWithParam<Solution> {};

TEST_P(ShippedLevelWin, IsWonByItsTapsThroughTheScreen) {
    const Solution& solution = GetParam();
    // A main level is played at its place; the endless level's authored board and the pool's
    // levels (which no global index reaches as they are) through their files.
    const _LMR::AssetDatabase& assets = ShippedAssets();
    const _LMR::LevelDataContainer* mainList = assets.FindContainer("main");
    const _LMR::GridLevelData* asset = assets.FindLevel(solution.level);
    ASSERT_NE(asset, nullptr) << solution.level << " is no shipped level";
    const bool atItsPlace = mainList && mainList->GetIndex(asset) >= 0;
    scenario::ScenarioOptions options;
    if (!atItsPlace) options.levelFile = std::string(SP_ASSETS_DIR) + "/levels/" + solution.level + ".json";
    ScenarioWorld world(options);
    ASSERT_TRUE(world.Built()) << world.Error();
    if (atItsPlace) ASSERT_TRUE(world.Start(world.GlobalIndexOf(solution.level)));
    else ASSERT_TRUE(world.Start());
    const _LMR::LevelData* level = world.Game().Loader()->CurrentLevelData();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->Name(), solution.level);
    ASSERT_EQ(solution.parts.size(), level->LevelParts().size()) << "one tap list per part";

    for (size_t part = 0; part < solution.parts.size(); ++part) {
        SCOPED_TRACE("part " + std::to_string(part));
        ASSERT_EQ(world.Game().LevelController()->CurrentLevelPartIndex(), static_cast<int>(part));
        EXPECT_TRUE(world.Row().empty()) << "each part starts with an empty row";
        const std::vector<Int2> taps = scenario::Cells(solution.parts[part]);
        ASSERT_FALSE(taps.empty());
        ASSERT_TRUE(world.PlayScript(taps, BudgetFor(taps))) << "the taps did not come to an end in time";
        ASSERT_FALSE(world.Driver().Lost()) << "lost after " << world.EventsOfType("tap").size() << " taps";
    }
    if (!world.Driver().Won()) world.StepUntil([&] { return world.Driver().Won(); }, Seconds(10));

    EXPECT_TRUE(world.Driver().Won());
    // A screenshot after the script waits for this: a won level counts as done, though it never rests in play again.
    EXPECT_TRUE(world.Driver().ScriptDone());
    EXPECT_EQ(world.State(), _LMR::GameState::EndWin);
    EXPECT_TRUE(world.Row().empty());
    // Every tap found a character on its cell, and each part was announced once, in order.
    for (const app::PlayEvent& tap : world.EventsOfType("tap"))
        EXPECT_TRUE(tap.sent) << "nothing stood on " << tap.cell.x << "," << tap.cell.y << " (frame " << tap.frame
                              << ")";
    std::vector<int> parts;
    for (const app::PlayEvent& e : world.EventsOfType("part")) parts.push_back(e.index);
    std::vector<int> expected;
    for (size_t i = 0; i < solution.parts.size(); ++i) expected.push_back(static_cast<int>(i));
    EXPECT_EQ(parts, expected);
    EXPECT_EQ(world.EventsOfType("cleared").size(), 1u);
    EXPECT_TRUE(world.EventsOfType("failed").empty());
}

INSTANTIATE_TEST_SUITE_P(Solutions, ShippedLevelWin, ::testing::ValuesIn(LoadSolutions()),
                         [](const ::testing::TestParamInfo<Solution>& info) { return info.param.level; });

TEST(ShippedLevelSolutions, CoverEveryLevelOfBothLists) {
    ScenarioWorld world;
    ASSERT_TRUE(world.Built()) << world.Error();
    std::set<std::string> solved;
    for (const Solution& s : LoadSolutions()) solved.insert(s.level);
    ASSERT_FALSE(solved.empty()) << "data/solutions.json is missing or unreadable";
    int listed = 0;
    for (const char* list : {"main", "procedural", "pool"}) {
        const _LMR::LevelDataContainer* container = world.Game().Assets().FindContainer(list);
        ASSERT_NE(container, nullptr) << list;
        for (const _LMR::LevelData* level : container->LevelDatas()) {
            ++listed;
            EXPECT_TRUE(solved.count(level->Name())) << level->Name() << " (" << list << ") has no scripted taps";
        }
    }
    EXPECT_GE(listed, 15);
}

}  // namespace
