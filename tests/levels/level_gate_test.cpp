// The level gate. Every shipped level is proven winnable on the rules model, the tap list stored
// for it in tests/scenario/data/solutions.json wins there (the scenario tests play the same list
// in the real game), and every part's figures fall in the band of the tier the level is made for.
// The main list follows the curve: the first levels teach one idea after another, then blocks of
// five (easy, normal, normal, hard, relief) with a very hard level every ten to fifteen. And the
// table and the plot in assets/levels/ are what the levels give.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "LevelFiles.h"
#include "LevelTable.h"
#include "engine/core/Log.h"
#include "framework/data/GridLevelPartData.h"
#include "framework/data/LevelData.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/support/ShippedAssets.h"
#include "game/rules/PuzzleFromLevel.h"
#include "game/rules/PuzzleRules.h"
#include "game/rules/PuzzleSolver.h"

namespace {

using level_table::LevelRow;
using level_table::ReadAll;
using level_table::Tier;

const _LMR::AssetDatabase& Assets() { return test_support::ShippedAssets(); }

struct Listed {
    std::string list;
    int number = 0;
    std::string name;
};
void PrintTo(const Listed& l, std::ostream* os) { *os << l.list << " " << l.number << " " << l.name; }

std::vector<Listed> ShippedLevels() {
    std::vector<Listed> out;
    for (const char* list : {"main", "procedural", "pool"}) {
        const _LMR::LevelDataContainer* container = Assets().FindContainer(list);
        if (container == nullptr) continue;
        int number = 0;
        for (const _LMR::LevelData* level : container->LevelDatas())
            if (level != nullptr) out.push_back({list, ++number, level->Name()});
    }
    return out;
}

const _LMR::LevelData* Find(const Listed& listed) {
    const _LMR::LevelDataContainer* container = Assets().FindContainer(listed.list);
    return container ? container->GetLevelData(listed.number - 1) : nullptr;
}

std::vector<std::string> TableLines() {
    std::vector<std::string> lines;
    std::istringstream in(ReadAll(std::string(SP_ASSETS_DIR) + "/levels/README.md"));
    for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
    return lines;
}

class ShippedLevel : public ::testing::TestWithParam<Listed> {};

TEST_P(ShippedLevel, IsProvenFitsItsTierAndItsTableRowIsCurrent) {
    const Listed& listed = GetParam();
    const _LMR::LevelData* level = Find(listed);
    ASSERT_NE(level, nullptr);
    LevelRow row = level_table::MeasureLevel(Assets(), *level);
    row.list = listed.list;
    row.number = listed.number;

    EXPECT_TRUE(row.solved) << row.problem;
    ASSERT_TRUE(row.tier) << "tier '" << row.tierName << "' is none of tutorial, easy, normal, hard, very-hard";
    EXPECT_EQ(row.isHard, level_table::IsMarkedHard(*row.tier)) << "announced as hard exactly when hard or very hard";
    for (size_t k = 0; k < row.partFigures.size(); ++k)
        for (const std::string& miss : level_table::OutOfBand(*row.tier, row.partFigures[k]))
            ADD_FAILURE() << "part " << k << ": " << miss << " (" << row.tierName << ")";

    // The stored taps win each part on the model, releasing everything, tapping only what is seen.
    const nlohmann::json solutions =
        nlohmann::json::parse(ReadAll(SP_SCENARIO_DATA_DIR "/solutions.json"), nullptr, false);
    ASSERT_TRUE(solutions.contains(row.name)) << "no stored solution";
    const nlohmann::json& stored = solutions[row.name];
    ASSERT_EQ(stored.is_string() ? 1u : stored.size(), level->LevelParts().size());
    for (size_t k = 0; k < level->LevelParts().size(); ++k) {
        const auto* part = dynamic_cast<const _LMR::GridLevelPartData*>(level->LevelParts()[k]);
        ASSERT_NE(part, nullptr);
        const stack_rules::PuzzleBuild build = stack_rules::BuildPuzzle(*part);
        std::vector<stack_rules::Pos> taps;
        ASSERT_TRUE(stack_rules::ParseTaps((stored.is_string() ? stored : stored[k]).get<std::string>(), taps));
        const stack_rules::ReplayResult replay = stack_rules::Replay(build.puzzle, build.start, taps);
        EXPECT_EQ(replay.end.outcome, stack_rules::Outcome::Won) << "part " << k;
        EXPECT_EQ(replay.refusedTap, -1) << "part " << k;
        EXPECT_EQ(replay.hiddenTap, -1) << "part " << k;
        EXPECT_EQ(replay.tapsAfterEnd, 0) << "part " << k;
        EXPECT_EQ(stack_rules::CharactersHeld(build.puzzle, replay.end), 0) << "part " << k;
    }

    const std::vector<std::string> lines = TableLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), level_table::TableRow(row)), lines.end())
        << "assets/levels/README.md is stale; run level-table. Its row would be:\n"
        << level_table::TableRow(row);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<Listed>& info) {
                             return info.param.list + "_" + info.param.name;
                         });

// The rest of the table (its rows' figures read back from it, checked above), the boards and the
// plot are what the levels give.
TEST(LevelTable, TheTableAndThePlotAreCurrent) {
    std::vector<LevelRow> rows = level_table::MeasureShippedLevels(Assets(), false);
    const std::vector<std::string> lines = TableLines();
    for (LevelRow& row : rows) {
        const bool read = std::any_of(lines.begin(), lines.end(),
                                      [&](const std::string& l) { return level_table::ReadTableRow(l, row); });
        EXPECT_TRUE(read) << row.name << " has no row in assets/levels/README.md";
    }
    EXPECT_EQ(ReadAll(std::string(SP_ASSETS_DIR) + "/levels/README.md"), level_table::TableMarkdown(rows))
        << "assets/levels/README.md is stale; run build/default/tools/level_table/level-table";
    EXPECT_EQ(ReadAll(std::string(SP_ASSETS_DIR) + "/levels/curve.svg"), level_table::CurveSvg(rows))
        << "assets/levels/curve.svg is stale; run build/default/tools/level_table/level-table";
}

// ---- The curve of the main levels ------------------------------------------------------------

// The first levels teach one idea after another; blocks of five follow.
constexpr int kTeachingLevels = 13;

struct Idea {
    const char* name;
    bool (*uses)(const LevelRow&);
};
const Idea kIdeas[] = {
    {"blocked stacks", [](const LevelRow& r) { return r.blockedStacks > 0; }},
    {"layers", [](const LevelRow& r) { return r.tallestStack > 1; }},
    {"walls", [](const LevelRow& r) { return r.walls > 0; }},
    {"boxes", [](const LevelRow& r) { return r.boxes > 0; }},
    {"pipes", [](const LevelRow& r) { return r.pipes > 0; }},
    {"pipe directions", [](const LevelRow& r) { return r.sidewaysPipe; }},
    {"several parts", [](const LevelRow& r) { return r.parts > 1; }},
};

bool Easy(const LevelRow& r) { return r.tier == Tier::Tutorial || r.tier == Tier::Easy; }

TEST(LevelCurve, TheMainLevelsRampOneIdeaAtATimeThenGoInBlocksOfFive) {
    std::vector<LevelRow> main;
    for (LevelRow& row : level_table::MeasureShippedLevels(Assets(), false))
        if (row.list == "main") main.push_back(std::move(row));
    ASSERT_GE(main.size(), 60u);
    for (const LevelRow& r : main) ASSERT_TRUE(r.tier) << r.name << ": tier '" << r.tierName << "'";

    for (int i = 0; i < 10; ++i) EXPECT_TRUE(Easy(main[i])) << main[i].name << ": the first ten levels are easy";

    // Each idea first appears alone, taught on screen, then in two easy levels.
    std::vector<int> firsts;
    for (const Idea& idea : kIdeas) {
        const auto first = std::find_if(main.begin(), main.end(), idea.uses);
        ASSERT_NE(first, main.end()) << idea.name << " never appears";
        const int at = static_cast<int>(first - main.begin());
        SCOPED_TRACE(std::string(idea.name) + " first in " + first->name);
        EXPECT_EQ(std::count(firsts.begin(), firsts.end(), at), 0) << "two ideas arrive in one level";
        firsts.push_back(at);
        EXPECT_EQ(first->tier, Tier::Tutorial);
        const auto* part =
            dynamic_cast<const _LMR::GridLevelPartData*>(Find({"main", first->number, first->name})->LevelParts()[0]);
        EXPECT_TRUE(part->TutorialTap()) << "the hand shows the first tap";
        EXPECT_FALSE(part->TutorialHint().empty()) << "a one-line hint says what is new";
        for (int k = at + 1; k <= at + 2 && k < static_cast<int>(main.size()); ++k) {
            EXPECT_TRUE(idea.uses(main[k])) << main[k].name << " follows without it";
            EXPECT_TRUE(Easy(main[k])) << main[k].name << " follows and is not easy";
        }
    }

    // Colours ramp from three, one more at a time.
    EXPECT_EQ(main[0].colours, 3);
    int most = main[0].colours;
    for (const LevelRow& r : main) {
        EXPECT_LE(r.colours, most + 1) << r.name << " jumps to " << r.colours << " colours";
        most = std::max(most, r.colours);
    }

    // Blocks of five after the teaching levels; a block that brings a new idea keeps it easy.
    ASSERT_EQ((main.size() - kTeachingLevels) % 5, 0u) << "the last block is cut short";
    for (size_t b = kTeachingLevels; b < main.size(); b += 5) {
        SCOPED_TRACE("block from level " + std::to_string(b + 1));
        const bool teaches = std::count(firsts.begin(), firsts.end(), static_cast<int>(b)) > 0;
        EXPECT_TRUE(Easy(main[b])) << main[b].name;
        for (size_t k = b + 1; k <= b + 2; ++k)
            EXPECT_TRUE(teaches ? Easy(main[k]) : main[k].tier == Tier::Normal) << main[k].name;
        EXPECT_TRUE(main[b + 3].tier == Tier::Hard || main[b + 3].tier == Tier::VeryHard) << main[b + 3].name;
        EXPECT_EQ(main[b + 4].tier, Tier::Easy) << main[b + 4].name << " is the relief";
    }
    for (size_t k = 0; k < kTeachingLevels; ++k) EXPECT_NE(main[k].tier, Tier::Normal) << main[k].name;

    // A very hard level every ten to fifteen levels, up to the end.
    std::vector<int> veryHard;
    for (size_t k = 0; k < main.size(); ++k)
        if (main[k].tier == Tier::VeryHard) veryHard.push_back(static_cast<int>(k) + 1);
    ASSERT_GE(veryHard.size(), 3u);
    for (size_t k = 1; k < veryHard.size(); ++k) {
        EXPECT_GE(veryHard[k] - veryHard[k - 1], 10) << "levels " << veryHard[k - 1] << " and " << veryHard[k];
        EXPECT_LE(veryHard[k] - veryHard[k - 1], 15) << "levels " << veryHard[k - 1] << " and " << veryHard[k];
    }
    EXPECT_LE(static_cast<int>(main.size()) - veryHard.back(), 15);

    // Boards that fit a phone held upright (see the framing tests for the cells on screen).
    for (const LevelRow& r : main) {
        EXPECT_LE(r.width, 7) << r.name;
        EXPECT_LE(r.height, 8) << r.name;
    }
}

}  // namespace
