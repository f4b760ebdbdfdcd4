// The level generator: what it makes is proven (its line and the solver's taps win on the rules
// model with nothing left shut in), written in the level format that loads back into the very
// same board, the same for the same seed, and shaped by its parameters.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "framework/data/GridLevelData.h"
#include "framework/data/GridLevelPartData.h"
#include "framework/level/assets/AssetLoader.h"
#include "game/levelgen/LevelGenerator.h"
#include "game/levelgen/LevelJson.h"
#include "game/levelgen/TierPresets.h"
#include "game/rules/PuzzleFromLevel.h"
#include "game/rules/PuzzleRules.h"
#include "game/rules/PuzzleSolver.h"
#include "rules/support/GeneratedShapes.h"

namespace {

using namespace stack_rules;
using namespace level_gen;
namespace fs = std::filesystem;

// Reads through stream-buffer iterators, which skip no whitespace, so the JSON arrives exactly as
// stored. A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using rules_test::Names;
using rules_test::Shape;
using rules_test::Waiting;

// One row of the table below: the same part parameters are asked for `parts` times over, so a
// level of several parts needs only one shape.
struct GenCase {
    const char* name;
    PartParams part;
    int parts = 1;
};

class LevelGenTest : public ::testing::TestWithParam<GenCase> {
protected:
    void SetUp() override { engine::ResetProcessState(); }
    void TearDown() override { engine::ResetProcessState(); }

    // The level's file loaded as the game loads levels, each part read into the rules model.
    std::vector<PuzzleBuild> LoadBack(const GeneratedLevel& level) {
        // The load runs from memory and holds just the shipped entity types and the one generated
        // level, so the report speaks for that level and not for the shipped ones.
        _LMR::MemoryAssetSource source;
        for (const auto& entry : fs::directory_iterator(fs::path(SP_ASSETS_DIR) / "entity_types"))
            source.Add("entity_types/" + entry.path().filename().string(), ReadFile(entry.path()));
        source.Add("levels/Generated.json", LevelFileText(level, "a test level"));
        // The database is a member, so it outlives this call; a second call in the same test
        // replaces it, and pointers into the old one die with it.
        db = std::make_unique<_LMR::AssetDatabase>();
        const _LMR::AssetLoadReport report = _LMR::AssetLoader::LoadAll(source, *db);
        // The captured log lines are gathered only to be printed when the report is not clean.
        std::vector<std::string> messages;
        for (const engine::LogLine& line : log.Lines()) messages.push_back(line.text);
        EXPECT_TRUE(report.Clean()) << testing::PrintToString(messages);
        std::vector<PuzzleBuild> builds;
        // If the level is not found the result stays empty, and the caller's size check then fails
        // before any part is indexed.
        if (const _LMR::GridLevelData* loaded = db->FindLevel("Generated"))
            for (const auto* part : loaded->LevelParts())
                builds.push_back(BuildPuzzle(*dynamic_cast<const _LMR::GridLevelPartData*>(part)));
        return builds;
    }

    // Declared before the database, so it is destroyed after it and is still there while the
    // database is torn down.
    engine::LogCapture log;
    std::unique_ptr<_LMR::AssetDatabase> db;
};

TEST_P(LevelGenTest, AGeneratedLevelIsProvenAndLoadsBackAsTheSameBoard) {
    const GenCase& c = GetParam();
    GenParams params;
    params.seed = 11;
    params.parts.assign(static_cast<size_t>(c.parts), c.part);
    const GeneratedLevel level = GenerateLevel(params);
    ASSERT_TRUE(level.ok) << level.problem;
    ASSERT_EQ(level.parts.size(), static_cast<size_t>(c.parts));

    const std::vector<PuzzleBuild> loaded = LoadBack(level);
    // The two lists are walked with one index below, so a part lost in loading has to stop the
    // test here.
    ASSERT_EQ(loaded.size(), level.parts.size());
    for (size_t i = 0; i < level.parts.size(); ++i) {
        const GeneratedPart& part = level.parts[i];
        const Puzzle& puzzle = part.puzzle;
        EXPECT_EQ(puzzle.width, c.part.width);
        EXPECT_EQ(puzzle.height, c.part.height);
        EXPECT_EQ(static_cast<int>(puzzle.typeNames.size()), c.part.colours);

        // Proven: the line it was built around and the solver's taps both win, releasing everything,
        // and the line never keeps more characters waiting than asked.
        size_t mostWaiting = 0;
        // The line is tapped by hand instead of through Replay because the length of the row is
        // needed after every tap. Matched triples have already left by then: with two reds
        // waiting, a third red brings the count to zero, not three.
        PuzzleState state = part.start;
        for (const Pos tap : part.line) {
            // The view has to be checked before the tap, since the tap empties the stack and can
            // change what stands around it.
            ASSERT_TRUE(IsInPlainView(puzzle, state, tap));
            ASSERT_TRUE(Tap(puzzle, state, tap));
            mostWaiting = std::max(mostWaiting, state.row.size());
        }
        EXPECT_EQ(state.outcome, Outcome::Won);
        EXPECT_EQ(CharactersHeld(puzzle, state), 0);
        EXPECT_LE(mostWaiting, static_cast<size_t>(c.part.maxWaiting));
        const ReplayResult solved = Replay(puzzle, part.start, part.solution);
        EXPECT_EQ(solved.end.outcome, Outcome::Won);
        // hiddenTap is the index of a tap on a stack that a taller one covers, and -1 when there
        // is none.
        EXPECT_EQ(solved.hiddenTap, -1);
        EXPECT_EQ(CharactersHeld(puzzle, solved.end), 0);

        // The obstacles asked for, and the same board once written and loaded.
        int walls = 0, boxes = 0, pipes = 0;
        size_t tallest = 0;
        const PuzzleBuild& back = loaded[i];
        ASSERT_TRUE(back.Usable()) << testing::PrintToString(back.problems);
        EXPECT_TRUE(back.notes.empty()) << testing::PrintToString(back.notes);
        // Both boards are read with the same cell index from here on, so their cell counts must
        // agree first.
        ASSERT_EQ(back.puzzle.CellCount(), puzzle.CellCount());
        for (size_t cell = 0; cell < part.start.stacks.size(); ++cell) {
            const Obstacle o = part.start.obstacles[cell];
            walls += o == Obstacle::Wall;
            boxes += o == Obstacle::Box;
            pipes += o == Obstacle::Pipe;
            tallest = std::max(tallest, part.start.stacks[cell].size());
            // Kinds are compared by name because an id means something only within its own puzzle;
            // the loaded board may number the same kinds differently.
            EXPECT_EQ(Names(back.puzzle, back.start.stacks[cell]), Names(puzzle, part.start.stacks[cell])) << cell;
            EXPECT_EQ(back.start.obstacles[cell], o) << cell;
            EXPECT_EQ(Names(back.puzzle, back.puzzle.boxContents[cell]), Names(puzzle, puzzle.boxContents[cell]));
            // Stops the test on a missing group, so that the loop can index both lists with g.
            ASSERT_EQ(back.puzzle.pipeGroups[cell].size(), puzzle.pipeGroups[cell].size());
            for (size_t g = 0; g < puzzle.pipeGroups[cell].size(); ++g)
                EXPECT_EQ(Names(back.puzzle, back.puzzle.pipeGroups[cell][g]),
                          Names(puzzle, puzzle.pipeGroups[cell][g]));
            // Facing is compared for pipe cells alone; the other cells have no output to point at.
            if (o == Obstacle::Pipe) {
                EXPECT_EQ(back.puzzle.pipeFacing[cell], puzzle.pipeFacing[cell]);
            }
        }
        EXPECT_EQ(walls, c.part.walls);
        EXPECT_EQ(boxes, c.part.boxes);
        EXPECT_EQ(pipes, c.part.pipes);
        // The bound never drops below three: an ask for one layer still passes with a stack of
        // three, since max(1, 3) is 3.
        EXPECT_LE(tallest, static_cast<size_t>(std::max(c.part.maxLayers, 3)));
    }
}

// Shape takes columns, rows, colours, layers, walls, boxes and pipes, in that order. The names
// become part of the test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Shapes, LevelGenTest,
    ::testing::Values(GenCase{"PlainSingleLayer", Waiting(Shape(3, 3, 2, 1, 0, 0, 0), 2)},
                      GenCase{"WallsAndThreeLayers", Shape(5, 6, 5, 3, 4, 0, 0)},
                      GenCase{"Boxes", Shape(5, 5, 4, 2, 0, 3, 0)}, GenCase{"Pipes", Shape(6, 6, 5, 2, 0, 0, 3)},
                      GenCase{"EveryObstacleOnTheLargestBoard", Waiting(Shape(9, 12, 8, 3, 6, 3, 3), 6)},
                      GenCase{"ThreeParts", Shape(4, 5, 4, 2, 1, 1, 1), 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Whole levels are compared as JSON text, so a difference in any written field counts. Each call
// generates afresh, so anything carried over from one call to the next would show up here.
TEST(LevelGenSeedTest, TheSameSeedGivesTheSameLevelAndAnotherSeedAnother) {
    GenParams params = PresetFor(Tier::Hard, 5);
    const std::string first = LevelJson(GenerateLevel(params)).dump();
    EXPECT_EQ(LevelJson(GenerateLevel(params)).dump(), first);
    // Nothing but the seed changes, from 5 to 6, so the different text can only come from it.
    params.seed = 6;
    EXPECT_NE(LevelJson(GenerateLevel(params)).dump(), first);
    EXPECT_TRUE(PresetFor(Tier::Hard, 5).isHardLevel);
    EXPECT_FALSE(PresetFor(Tier::Normal, 5).isHardLevel);
}

TEST(LevelGenSeedTest, ImpossibleAsksAreRefusedWithTheReason) {
    struct Bad {
        PartParams part;
        const char* why;
    };
    // Each refusal has its own ask. In the obstacle case three walls and a pipe fill all four
    // cells of a 2 by 2 board, which leaves no cell for a character.
    for (const Bad& bad :
         {Bad{Shape(10, 5, 3, 1, 0, 0, 0), "the board must be 1 to 9 columns by 1 to 12 rows"},
          Bad{Shape(5, 5, 9, 1, 0, 0, 0), "1 to 8 colours"}, Bad{Shape(5, 5, 3, 4, 0, 0, 0), "stacks 1 to 3 high"},
          Bad{Shape(2, 2, 2, 1, 3, 0, 1), "more obstacles than the board holds"},
          // Three cells of one character each cannot hold eight kinds.
          Bad{Shape(3, 1, 8, 1, 0, 0, 0), "no layout could be cleared"}}) {
        GenParams params;
        params.parts = {bad.part};
        params.maxAttempts = 5;
        const GeneratedLevel level = GenerateLevel(params);
        EXPECT_FALSE(level.ok);
        // The full text is compared, so a changed limit or wording in the generator must be
        // changed here too. The prefix is part 0 because each ask has a single part.
        EXPECT_EQ(level.problem, std::string("part 0: ") + bad.why);
    }
}

}  // namespace
