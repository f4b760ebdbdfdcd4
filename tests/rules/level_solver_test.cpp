// The rules model of the puzzle (src/game/rules/), checked on tiny boards written in the level
// format, and the shipped levels checked against their recorded winning taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "framework/data/GridLevelData.h"
#include "framework/data/GridLevelPartData.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/level/assets/AssetLoader.h"
#include "game/rules/PuzzleFigures.h"
#include "game/rules/PuzzleFromLevel.h"
#include "game/rules/PuzzleSolver.h"

namespace stack_rules {
// Failure messages show cells as (x, y).
void PrintTo(Pos p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
}  // namespace stack_rules

namespace rules_test {

using namespace stack_rules;
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PuzzleModelTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetProcessState(); }
    void TearDown() override { engine::ResetProcessState(); }

    // A one-part level over the shipped entity types (R B G Y V O K C, X box, P pipe, # wall).
    PuzzleBuild Build(const std::string& partJson, int exitColumn = -1, int slots = 7) {
        _LMR::MemoryAssetSource source;
        const fs::path types = fs::path(SP_ASSETS_DIR) / "entity_types";
        for (const auto& entry : fs::directory_iterator(types))
            source.Add("entity_types/" + entry.path().filename().string(), ReadFile(entry.path()));
        source.Add("levels/Tiny.json", R"({ "parts": [ )" + partJson + R"( ] })");
        db = std::make_unique<_LMR::AssetDatabase>();
        const _LMR::AssetLoadReport report = _LMR::AssetLoader::LoadAll(source, *db);
        std::vector<std::string> messages;
        for (const engine::LogLine& line : log.Lines()) messages.push_back(line.text);
        EXPECT_TRUE(report.Clean()) << testing::PrintToString(messages);
        const _LMR::GridLevelData* level = db->FindLevel("Tiny");
        if (level == nullptr || level->LevelParts().empty()) {
            ADD_FAILURE() << "the tiny level did not load";
            return {};
        }
        PuzzleBuild build =
            BuildPuzzle(*dynamic_cast<const _LMR::GridLevelPartData*>(level->LevelParts()[0]), exitColumn, slots);
        EXPECT_TRUE(build.Usable()) << testing::PrintToString(build.problems);
        return build;
    }

    template <typename Ids>
    static std::vector<std::string> Names(const Puzzle& puzzle, const Ids& ids) {
        std::vector<std::string> names;
        for (const TypeId id : ids) names.push_back(puzzle.typeNames[id]);
        return names;
    }
    static std::vector<std::string> StackAt(const PuzzleBuild& b, const PuzzleState& s, Pos p) {
        return Names(b.puzzle, s.stacks[size_t(b.puzzle.CellIndex(p))]);
    }

    engine::LogCapture log;
    std::unique_ptr<_LMR::AssetDatabase> db;
};

using Strings = std::vector<std::string>;

// ---- Readiness ----------------------------------------------------------------------------------

struct ReadinessCase {
    const char* name;
    const char* grid;  // rows joined by '/', top (back) row first
    int exitColumn;
    std::vector<Pos> ready;
};

class ReadinessTest : public PuzzleModelTest, public ::testing::WithParamInterface<ReadinessCase> {};

std::string GridJson(const std::string& rows) {
    std::string json = R"({ "layers": [ { "grid": [")";
    for (const char c : rows) json += c == '/' ? std::string(R"(", ")") : std::string(1, c);
    return json + R"("] } ] })";
}

TEST_P(ReadinessTest, ABottomCharacterIsReadyExactlyWhenAPathReachesTheExit) {
    const ReadinessCase& c = GetParam();
    const PuzzleBuild build = Build(GridJson(c.grid), c.exitColumn);
    EXPECT_EQ(ReadyStacks(build.puzzle, build.start), c.ready);
}

INSTANTIATE_TEST_SUITE_P(Boards, ReadinessTest,
                         ::testing::Values(
                             // The back stack reaches the front border row through the empty cells below it.
                             ReadinessCase{"LoneBackStack", ". R ./. . ./. . .", -1, {{1, 2}}},
                             // A full middle row shuts it in; every stack of that row is ready itself.
                             ReadinessCase{"FullRowInFront", ". R ./R G B/. . .", -1, {{0, 1}, {1, 1}, {2, 1}}},
                             // A wall, a box or a pipe in front blocks like a character; an empty cell does not.
                             ReadinessCase{"WallInFront", "R # ./# . ./. . .", -1, {}},
                             ReadinessCase{"DetourAroundAWall", "R . ./# . ./# . #", -1, {{0, 2}}},
                             // Row 0 steps straight onto the front border row, wherever the exit is along it.
                             ReadinessCase{"FrontRowAtAnyExit", "# # #/# # #/R G B", 0, {{0, 0}, {1, 0}, {2, 0}}},
                             ReadinessCase{"FrontRowExitAtTheRight", "# # #/# # #/R G B", 2, {{0, 0}, {1, 0}, {2, 0}}},
                             // Only the front border row is walkable outside the board: the back row and the side
                             // columns are not, so an open back corner leads nowhere.
                             ReadinessCase{"SideAndBackRowsAreBlocked", ". R/. #/# #", -1, {}},
                             // An exit off the front border row (a front corner is blocked) is reached by nobody.
                             ReadinessCase{"ExitOnABlockedCorner", ". . ./. . ./R G B", 3, {}},
                             ReadinessCase{"ExitOutsideTheGrid", ". . ./. . ./R G B", 9, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PuzzleModelTest, ABoxOrPipeInFrontBlocksUntilTheBoxOpens) {
    const PuzzleBuild build = Build(R"({ "layers": [ { "grid": ["R G", "X P", "G R"],
        "contents": [ { "row": 1, "column": 0, "groups": ["B B B"] },
                      { "row": 1, "column": 1, "direction": "Up", "groups": ["G"] } ] } ] })");
    EXPECT_EQ(ReadyStacks(build.puzzle, build.start), (std::vector<Pos>{{0, 0}, {1, 0}}));
    PuzzleState state = build.start;
    ASSERT_TRUE(Tap(build.puzzle, state, {0, 0}));  // the box opens into its own cell
    EXPECT_EQ(StackAt(build, state, {0, 1}), (Strings{"Blue", "Blue", "Blue"}));
    EXPECT_EQ(ReadyStacks(build.puzzle, state), (std::vector<Pos>{{1, 0}, {0, 1}}));
    ASSERT_TRUE(Tap(build.puzzle, state, {0, 1}));
    // With the box's cell empty the back-left stack walks out; the pipe still blocks its cell.
    EXPECT_EQ(ReadyStacks(build.puzzle, state), (std::vector<Pos>{{1, 0}, {0, 2}}));
}

// ---- A tap and the row --------------------------------------------------------------------------

TEST_F(PuzzleModelTest, ATapSendsTheWholeStackTopFirst) {
    const PuzzleBuild build = Build(R"({ "layers": [ { "grid": ["R . ."] }, { "grid": ["G . ."] },
                                                     { "grid": ["B . ."] } ] })");
    PuzzleState state = build.start;
    EXPECT_EQ(StackAt(build, state, {0, 0}), (Strings{"Red", "Green", "Blue"}));
    ASSERT_TRUE(Tap(build.puzzle, state, {0, 0}));
    EXPECT_TRUE(state.stacks[0].empty());
    EXPECT_EQ(Names(build.puzzle, state.row), (Strings{"Blue", "Green", "Red"}));
    EXPECT_EQ(state.outcome, Outcome::Playing);
}

TEST_F(PuzzleModelTest, TapsThatSendNothingChangeNothing) {
    const PuzzleBuild build = Build(GridJson("R G/B #/. ."));
    for (const Pos p : {Pos{0, 2}, Pos{1, 1}, Pos{0, 0}, Pos{5, 0}, Pos{0, -1}}) {
        PuzzleState state = build.start;
        EXPECT_FALSE(Tap(build.puzzle, state, p)) << p.x << "," << p.y;
        EXPECT_EQ(state, build.start);
    }
}

struct InsertCase {
    const char* name;
    std::vector<TypeId> row;
    TypeId newcomer;
    size_t slot;
    std::vector<TypeId> after;
};

class RowInsertionTest : public ::testing::TestWithParam<InsertCase> {};

TEST_P(RowInsertionTest, ANewcomerJoinsRightAfterItsKind) {
    const InsertCase& c = GetParam();
    std::vector<TypeId> row = c.row;
    EXPECT_EQ(InsertIntoRow(row, c.newcomer), c.slot);
    EXPECT_EQ(row, c.after);
}

// Kinds: 0 A, 1 B, 2 C.
INSTANTIATE_TEST_SUITE_P(Rows, RowInsertionTest,
                         ::testing::Values(InsertCase{"EmptyRow", {}, 0, 0, {0}},
                                           InsertCase{"NewKindAtTheEnd", {0, 1}, 2, 2, {0, 1, 2}},
                                           InsertCase{"BesideTheOnlyOne", {0, 1, 2}, 0, 1, {0, 0, 1, 2}},
                                           InsertCase{"AfterAPair", {0, 1, 1, 2}, 1, 3, {0, 1, 1, 1, 2}},
                                           InsertCase{"PairAtTheEnd", {2, 0, 0}, 0, 3, {2, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RowMatchTest, TheKindWhoseThirdComesFirstIsTakenOutOnce) {
    std::vector<TypeId> row{0, 1, 1, 1, 2};
    EXPECT_TRUE(TakeTriple(row));
    EXPECT_EQ(row, (std::vector<TypeId>{0, 2}));
    EXPECT_FALSE(TakeTriple(row));
    // Two complete kinds (never left so by play): only the first one found goes.
    row = {0, 0, 1, 1, 1, 0};
    EXPECT_TRUE(TakeTriple(row));
    EXPECT_EQ(row, (std::vector<TypeId>{0, 0, 0}));
}

TEST_F(PuzzleModelTest, CharactersGroupByKindAndThreeVanish) {
    const PuzzleBuild build = Build(GridJson("R G R B R"));
    PuzzleState state = build.start;
    ASSERT_TRUE(Tap(build.puzzle, state, {0, 0}));
    ASSERT_TRUE(Tap(build.puzzle, state, {1, 0}));
    ASSERT_TRUE(Tap(build.puzzle, state, {2, 0}));
    EXPECT_EQ(Names(build.puzzle, state.row), (Strings{"Red", "Red", "Green"}));
    ASSERT_TRUE(Tap(build.puzzle, state, {3, 0}));
    EXPECT_EQ(Names(build.puzzle, state.row), (Strings{"Red", "Red", "Green", "Blue"}));
    ASSERT_TRUE(Tap(build.puzzle, state, {4, 0}));
    EXPECT_EQ(Names(build.puzzle, state.row), (Strings{"Green", "Blue"}));
    EXPECT_EQ(state.matches, 1);
    EXPECT_EQ(state.outcome, Outcome::Playing);  // green and blue are still in play
}

TEST_F(PuzzleModelTest, TheMatchThatClearsEverythingWins) {
    const PuzzleBuild build = Build(R"({ "layers": [ { "grid": ["G R R"] }, { "grid": ["G . ."] },
                                                     { "grid": ["G . ."] }, { "grid": ["R . ."] } ] })");
    PuzzleState state = build.start;
    ASSERT_TRUE(Tap(build.puzzle, state, {1, 0}));
    ASSERT_TRUE(Tap(build.puzzle, state, {2, 0}));
    EXPECT_EQ(Names(build.puzzle, state.row), (Strings{"Red", "Red"}));
    // Red, then three greens: the red triple leaves while the greens are still to come.
    ASSERT_TRUE(Tap(build.puzzle, state, {0, 0}));
    EXPECT_TRUE(state.row.empty());
    EXPECT_EQ(state.matches, 2);
    EXPECT_EQ(state.outcome, Outcome::Won);
    PuzzleState after = state;
    EXPECT_FALSE(Tap(build.puzzle, after, {0, 0}));
}

TEST_F(PuzzleModelTest, AFullRowWithoutATripleLoses) {
    // Seven kinds side by side; the seventh slot filled without a triple loses.
    const PuzzleBuild build = Build(R"({ "layers": [ { "grid": ["R B G Y V O K"] }, { "grid": ["R B G Y V O K"] },
                                                     { "grid": ["R B G Y V O K"] } ] })");
    PuzzleState state = build.start;
    for (int x = 0; x < 6; ++x) ASSERT_TRUE(Tap(build.puzzle, state, {x, 0}));
    // Each stack's three of a kind match by themselves: still playing with an empty row.
    EXPECT_TRUE(state.row.empty());
    EXPECT_EQ(state.outcome, Outcome::Playing);

    const PuzzleBuild mixed = Build(GridJson("R B G Y V O K/R B G Y V O K/R B G Y V O K"));
    state = mixed.start;
    for (int x = 0; x < 6; ++x) ASSERT_TRUE(Tap(mixed.puzzle, state, {x, 0}));
    EXPECT_EQ(state.row.size(), 6u);
    EXPECT_EQ(state.outcome, Outcome::Playing);
    ASSERT_TRUE(Tap(mixed.puzzle, state, {6, 0}));
    EXPECT_EQ(state.row.size(), 7u);
    EXPECT_EQ(state.outcome, Outcome::Lost);
    EXPECT_FALSE(Tap(mixed.puzzle, state, {0, 1}));
}

TEST_F(PuzzleModelTest, TheRestOfAStackWaitsWhenTheRowFillsUp) {
    const PuzzleBuild build = Build(R"({ "layers": [ { "grid": ["R B G"] }, { "grid": ["G . ."] } ] })", -1, 3);
    PuzzleState state = build.start;
    ASSERT_TRUE(Tap(build.puzzle, state, {1, 0}));
    ASSERT_TRUE(Tap(build.puzzle, state, {0, 0}));  // green, then red: the third slot is taken
    EXPECT_EQ(Names(build.puzzle, state.row), (Strings{"Blue", "Green", "Red"}));
    EXPECT_EQ(state.outcome, Outcome::Lost);
}

// ---- Boxes and pipes ----------------------------------------------------------------------------

TEST_F(PuzzleModelTest, ABoxOpensAtTheFirstNeighbourTapAndStacksItsCharactersBottomFirst) {
    const PuzzleBuild build = Build(R"({ "layers": [ { "grid": ["R X G"],
        "contents": [ { "row": 0, "column": 1, "groups": ["R G B"] } ] } ] })");
    PuzzleState state = build.start;
    ASSERT_TRUE(Tap(build.puzzle, state, {0, 0}));
    EXPECT_EQ(state.obstacles[1], Obstacle::None);
    EXPECT_EQ(StackAt(build, state, {1, 0}), (Strings{"Red", "Green", "Blue"}));
    EXPECT_EQ(CharactersHeld(build.puzzle, state), 0);
    ASSERT_TRUE(Tap(build.puzzle, state, {2, 0}));  // nothing is left to open
    EXPECT_EQ(StackAt(build, state, {1, 0}), (Strings{"Red", "Green", "Blue"}));
}

TEST_F(PuzzleModelTest, APipeReleasesOnlyWhenItsOutputCellIsTapped) {
    // Pipe at (1, 1) facing Down: its output is (1, 0).
    const PuzzleBuild build = Build(R"({ "layers": [ { "grid": [". . .", "R P G", "B R R"],
        "contents": [ { "row": 1, "column": 1, "direction": "Down", "groups": ["B B", "G G"] } ] } ] })");
    PuzzleState state = build.start;
    ASSERT_TRUE(Tap(build.puzzle, state, {0, 0}));
    ASSERT_TRUE(Tap(build.puzzle, state, {0, 1}));  // beside the pipe, not its output
    EXPECT_EQ(state.pipeNext[size_t(build.puzzle.CellIndex({1, 1}))], 0);
    ASSERT_TRUE(Tap(build.puzzle, state, {1, 0}));
    EXPECT_EQ(StackAt(build, state, {1, 0}), (Strings{"Blue", "Blue"}));
    EXPECT_EQ(state.pipeNext[size_t(build.puzzle.CellIndex({1, 1}))], 1);
    ASSERT_TRUE(Tap(build.puzzle, state, {1, 0}));  // the blues leave, the greens come out
    EXPECT_EQ(StackAt(build, state, {1, 0}), (Strings{"Green", "Green"}));
    ASSERT_TRUE(Tap(build.puzzle, state, {1, 0}));  // the pipe is empty now
    EXPECT_TRUE(state.stacks[size_t(build.puzzle.CellIndex({1, 0}))].empty());
    EXPECT_EQ(CharactersHeld(build.puzzle, state), 0);
}

TEST_F(PuzzleModelTest, NeighboursReactDownUpLeftRight) {
    // Two pipes feed (1, 1): the one below it (Down) releases first, so its group is at the bottom.
    const PuzzleBuild build = Build(R"({ "layers": [ { "grid": [". P .", "R B R", "R P R"],
        "contents": [ { "row": 0, "column": 1, "direction": "Down", "groups": ["Y"] },
                      { "row": 2, "column": 1, "direction": "Up", "groups": ["G"] } ] } ] })");
    PuzzleState state = build.start;
    ASSERT_TRUE(Tap(build.puzzle, state, {0, 0}));
    ASSERT_TRUE(Tap(build.puzzle, state, {0, 1}));
    ASSERT_TRUE(Tap(build.puzzle, state, {1, 1}));
    EXPECT_EQ(StackAt(build, state, {1, 1}), (Strings{"Green", "Yellow"}));
}

TEST_F(PuzzleModelTest, TheGameWinsEvenWithCharactersLeftInABoxButTheSolverDoesNot) {
    // The box at the back can never open: the front stack is its only way out and is not beside it.
    const PuzzleBuild build = Build(R"({ "layers": [ { "grid": ["X #", ". .", "R R"],
        "contents": [ { "row": 0, "column": 0, "groups": ["G G G"] } ] }, { "grid": [". .", ". .", "R ."] } ] })");
    PuzzleState state = build.start;
    ASSERT_TRUE(Tap(build.puzzle, state, {0, 0}));
    ASSERT_TRUE(Tap(build.puzzle, state, {1, 0}));
    EXPECT_EQ(state.outcome, Outcome::Won);
    EXPECT_EQ(CharactersHeld(build.puzzle, state), 3);
    EXPECT_EQ(DescribeHeld(build.puzzle, state), "3 characters stay shut in a box");
    EXPECT_EQ(PuzzleSolver(build.puzzle).Solve(build.start).status, SolveStatus::Unwinnable);
    const SolveResult lenient = PuzzleSolver(build.puzzle, {.acceptHeldCharacters = true}).Solve(build.start);
    EXPECT_EQ(lenient.status, SolveStatus::Solved);
}

// ---- What the camera sees ------------------------------------------------------------------------

TEST_F(PuzzleModelTest, AStackIsHiddenByATallerOneStandingInFrontOfIt) {
    // Column 1: a single red behind a tower of four; column 2 an open lane to the front.
    const PuzzleBuild build = Build(R"({ "layers": [ { "grid": [". R .", "G G ."] }, { "grid": [". . .", ". G ."] },
                                                     { "grid": [". . .", ". R ."] }, { "grid": [". . .", ". R ."] } ] })",
                                    -1, 3);
    const PuzzleState& start = build.start;
    EXPECT_EQ(ReadyStacks(build.puzzle, start), (std::vector<Pos>{{0, 0}, {1, 0}, {1, 1}}));
    EXPECT_FALSE(IsInPlainView(build.puzzle, start, {1, 1}));
    EXPECT_TRUE(IsInPlainView(build.puzzle, start, {1, 0}));
    EXPECT_TRUE(IsInPlainView(build.puzzle, start, {0, 0}));
    EXPECT_FALSE(IsInPlainView(build.puzzle, start, {3, 0}));

    // Stack sizes in front of a cell: one row ahead may match its size, two rows ahead exceed it by one.
    struct Case {
        size_t front, twoAhead, tapped;
        bool seen;
    };
    for (const Case c : {Case{1, 0, 1, true}, Case{2, 0, 1, false}, Case{0, 2, 1, true}, Case{0, 3, 1, false},
                         Case{3, 4, 3, true}, Case{4, 0, 3, false}}) {
        Puzzle tall;
        tall.width = 1;
        tall.height = 3;
        PuzzleState state = EmptyState(tall);
        state.stacks[0].assign(c.twoAhead, 0);
        state.stacks[1].assign(c.front, 0);
        state.stacks[2].assign(c.tapped, 0);
        EXPECT_EQ(IsInPlainView(tall, state, {0, 2}), c.seen) << c.front << " " << c.twoAhead << " " << c.tapped;
    }
}

TEST_F(PuzzleModelTest, TheSolverTapsOnlyWhatTheCameraSeesUnlessTold) {
    // Only the hidden red first wins: then the tower's reds match and the greens follow.
    const PuzzleBuild build = Build(R"({ "layers": [ { "grid": [". R .", "G G ."] }, { "grid": [". . .", ". G ."] },
                                                     { "grid": [". . .", ". R ."] }, { "grid": [". . .", ". R ."] } ] })",
                                    -1, 3);
    EXPECT_EQ(PuzzleSolver(build.puzzle).Solve(build.start).status, SolveStatus::Unwinnable);
    const SolveResult blind = PuzzleSolver(build.puzzle, {.onlyStacksInView = false}).Solve(build.start);
    ASSERT_EQ(blind.status, SolveStatus::Solved);
    EXPECT_EQ(FormatTaps(blind.taps), "1,1 1,0 0,0");
    EXPECT_EQ(Replay(build.puzzle, build.start, blind.taps).hiddenTap, 0);
}

// ---- The search ---------------------------------------------------------------------------------

TEST_F(PuzzleModelTest, TheSolverFindsTheOrderThatFitsTheRow) {
    // Four slots: left to right loses (red, green, green, red fill the row), reds first wins.
    const PuzzleBuild build = Build(GridJson("R G G R R G"), -1, 4);
    PuzzleState greedy = build.start;
    for (int x = 0; x < 6 && greedy.outcome == Outcome::Playing; ++x) Tap(build.puzzle, greedy, {x, 0});
    EXPECT_EQ(greedy.outcome, Outcome::Lost);

    const SolveResult result = PuzzleSolver(build.puzzle).Solve(build.start);
    ASSERT_EQ(result.status, SolveStatus::Solved);
    const ReplayResult replay = Replay(build.puzzle, build.start, result.taps);
    EXPECT_EQ(replay.end.outcome, Outcome::Won);
    EXPECT_EQ(replay.refusedTap, -1);
    EXPECT_EQ(replay.tapsAfterEnd, 0);
}

TEST_F(PuzzleModelTest, TheSolverReportsALevelThatCannotBeWon) {
    const PuzzleBuild tooFewSlots = Build(GridJson("R R R"), -1, 2);
    EXPECT_EQ(PuzzleSolver(tooFewSlots.puzzle).Solve(tooFewSlots.start).status, SolveStatus::Unwinnable);
    // Two reds can never match.
    const PuzzleBuild incomplete = Build(GridJson("R R G G G"));
    const SolveResult result = PuzzleSolver(incomplete.puzzle).Solve(incomplete.start);
    EXPECT_EQ(result.status, SolveStatus::Unwinnable);
    EXPECT_TRUE(result.taps.empty());
    EXPECT_GT(result.statesExamined, 1u);
}

TEST_F(PuzzleModelTest, TheSolverGivesUpAtItsLimitWithoutCallingTheLevelUnwinnable) {
    const PuzzleBuild build = Build(GridJson("R G B Y/R G B Y/V O K C/R G B Y"));
    const SolveResult result = PuzzleSolver(build.puzzle, {.maxStates = 3}).Solve(build.start);
    EXPECT_EQ(result.status, SolveStatus::GaveUp);
}

TEST_F(PuzzleModelTest, PlayersWhoLookAheadWinMoreOftenAndTheFigureRepeats) {
    const PuzzleBuild build = Build(GridJson("R G G R R G"), -1, 4);
    const double random = WinRate(build.puzzle, build.start, 0, 200);
    EXPECT_GT(random, 0.0);
    EXPECT_LT(random, 1.0);
    EXPECT_EQ(WinRate(build.puzzle, build.start, 0, 200), random);
    // One tap ahead a player always takes a second of the kind it started with, then the third.
    EXPECT_EQ(WinRate(build.puzzle, build.start, 1, 200), 1.0);
    const PuzzleBuild hopeless = Build(GridJson("R R R"), -1, 2);
    EXPECT_EQ(WinRate(hopeless.puzzle, hopeless.start, 2, 50), 0.0);
}

TEST(TapListTest, TapListsReadBackAsWritten) {
    std::vector<Pos> taps;
    ASSERT_TRUE(ParseTaps("1,0  0,2 10,-1", taps));
    EXPECT_EQ(taps, (std::vector<Pos>{{1, 0}, {0, 2}, {10, -1}}));
    EXPECT_EQ(FormatTaps(taps), "1,0 0,2 10,-1");
    EXPECT_TRUE(ParseTaps("", taps));
    EXPECT_TRUE(taps.empty());
    for (const char* bad : {"1", "1,", ",2", "1;2", "1,2,3", "a,b", "1,2x"}) EXPECT_FALSE(ParseTaps(bad, taps)) << bad;
}

// ---- The shipped levels -------------------------------------------------------------------------

class ShippedLevelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        report = _LMR::AssetLoader::LoadFolder(SP_ASSETS_DIR, db);
        const fs::path file = fs::path(SP_ASSETS_DIR) / ".." / "tests" / "scenario" / "data" / "solutions.json";
        solutions = nlohmann::json::parse(ReadFile(file), nullptr, false);
    }
    void TearDown() override { engine::ResetProcessState(); }

    std::vector<const _LMR::LevelData*> Levels(const char* container) const {
        const _LMR::LevelDataContainer* found = db.FindContainer(container);
        if (found == nullptr) return {};
        return {found->LevelDatas().begin(), found->LevelDatas().end()};
    }
    static const _LMR::GridLevelPartData& Part(const _LMR::LevelData* level, size_t i) {
        return *dynamic_cast<const _LMR::GridLevelPartData*>(level->LevelParts()[i]);
    }
    // The recorded taps of part i: a string for a one-part level, a list of strings otherwise.
    const nlohmann::json* Recorded(const _LMR::LevelData* level, size_t i) const {
        if (!solutions.contains(level->Name())) return nullptr;
        const nlohmann::json& entry = solutions[level->Name()];
        if (level->LevelParts().size() == 1) return entry.is_string() ? &entry : nullptr;
        return entry.is_array() && i < entry.size() && entry[i].is_string() ? &entry[i] : nullptr;
    }

    engine::LogCapture log;
    _LMR::AssetDatabase db;
    _LMR::AssetLoadReport report;
    nlohmann::json solutions;
};

TEST_F(ShippedLevelsTest, EveryRecordedSolutionWinsItsPartWithNothingLeftOver) {
    ASSERT_TRUE(report.Clean());
    ASSERT_TRUE(solutions.is_object()) << "tests/scenario/data/solutions.json";
    std::set<std::string> listed;
    for (const char* container : {"main", "procedural", "pool"}) {
        for (const _LMR::LevelData* level : Levels(container)) {
            listed.insert(level->Name());
            for (size_t i = 0; i < level->LevelParts().size(); ++i) {
                const std::string label = level->Name() + " part " + std::to_string(i);
                const nlohmann::json* recorded = Recorded(level, i);
                ASSERT_NE(recorded, nullptr) << label << " has no recorded taps";
                std::vector<Pos> taps;
                ASSERT_TRUE(ParseTaps(recorded->get<std::string>(), taps)) << label;
                const PuzzleBuild build = BuildPuzzle(Part(level, i));
                ASSERT_TRUE(build.Usable()) << label;
                EXPECT_TRUE(build.notes.empty()) << label << ": " << testing::PrintToString(build.notes);
                const ReplayResult replay = Replay(build.puzzle, build.start, taps);
                EXPECT_EQ(replay.end.outcome, Outcome::Won) << label;
                EXPECT_EQ(replay.refusedTap, -1) << label;
                EXPECT_EQ(replay.tapsAfterEnd, 0) << label;
                EXPECT_EQ(replay.hiddenTap, -1) << label << ": the tap ray would hit a taller stack in front";
                EXPECT_EQ(CharactersHeld(build.puzzle, replay.end), 0) << label;
            }
        }
    }
    for (const auto& [name, taps] : solutions.items()) EXPECT_TRUE(listed.count(name)) << name << " is not shipped";
}

TEST_F(ShippedLevelsTest, TheSolverWinsEveryPartOnItsOwn) {
    ASSERT_TRUE(report.Clean());
    for (const char* container : {"main", "procedural", "pool"}) {
        for (const _LMR::LevelData* level : Levels(container)) {
            for (size_t i = 0; i < level->LevelParts().size(); ++i) {
                const PuzzleBuild build = BuildPuzzle(Part(level, i));
                ASSERT_TRUE(build.Usable());
                const SolveResult result = PuzzleSolver(build.puzzle).Solve(build.start);
                ASSERT_EQ(result.status, SolveStatus::Solved) << level->Name() << " part " << i;
                const ReplayResult replay = Replay(build.puzzle, build.start, result.taps);
                EXPECT_EQ(replay.end.outcome, Outcome::Won);
                EXPECT_EQ(replay.hiddenTap, -1);
            }
        }
    }
}

// The set teaches one idea at a time: check the ideas are there and the boards stay phone sized.
TEST_F(ShippedLevelsTest, TheLevelSetCoversEveryIdeaOnPhoneSizedBoards) {
    ASSERT_TRUE(report.Clean());
    const auto main = Levels("main");
    ASSERT_GE(main.size(), 12u);
    EXPECT_GE(Levels("procedural").size(), 1u);
    EXPECT_EQ(main[0]->LevelParts()[0]->TutorialPrefab(), "TutorialHand");

    bool hard = false, multiPart = false, layered = false, box = false, pipe = false, wall = false;
    for (const char* container : {"main", "procedural", "pool"}) {
        for (const _LMR::LevelData* level : Levels(container)) {
            hard = hard || level->IsHardLevel();
            multiPart = multiPart || level->LevelParts().size() >= 2;
            for (size_t i = 0; i < level->LevelParts().size(); ++i) {
                const PuzzleBuild build = BuildPuzzle(Part(level, i));
                EXPECT_GE(build.puzzle.width, 3) << level->Name();
                EXPECT_GE(build.puzzle.height, 3) << level->Name();
                EXPECT_LE(build.puzzle.width, 7) << level->Name();
                EXPECT_LE(build.puzzle.height, 8) << level->Name();
                for (size_t c = 0; c < build.start.stacks.size(); ++c) {
                    layered = layered || build.start.stacks[c].size() >= 2;
                    box = box || build.start.obstacles[c] == Obstacle::Box;
                    pipe = pipe || build.start.obstacles[c] == Obstacle::Pipe;
                    wall = wall || build.start.obstacles[c] == Obstacle::Wall;
                }
            }
        }
    }
    EXPECT_TRUE(hard);
    EXPECT_TRUE(multiPart);
    EXPECT_TRUE(layered);
    EXPECT_TRUE(box);
    EXPECT_TRUE(pipe);
    EXPECT_TRUE(wall);
}

}  // namespace rules_test

namespace stack_rules {
void PrintTo(const Figures& f, std::ostream* os) {
    *os << "R0 " << f.r0 << " R1 " << f.r1 << " G1 " << f.g1 << " G2 " << f.g2 << " dead-end " << f.deadEnd
        << (f.deadEndExact ? "" : " (sampled)") << " free " << f.fewestFreeSlots << " first " << f.winningFirstMoves
        << "/" << f.firstMoves;
}
}  // namespace stack_rules

namespace rules_test {

// ---- Difficulty figures -------------------------------------------------------------------------

TEST_F(PuzzleModelTest, ALevelThatCannotGoWrongHasNoDeadEnds) {
    const PuzzleBuild build = Build(GridJson("R R R"));
    const Figures f = MeasureFigures(build.puzzle, build.start, {.plays = 50, .lookTwoPlays = 20});
    EXPECT_TRUE(f.winnable);
    EXPECT_EQ(f.r0, 1.0);
    EXPECT_EQ(f.r1, 1.0);
    EXPECT_EQ(f.g1, 1.0);
    EXPECT_EQ(f.g2, 1.0);
    EXPECT_TRUE(f.deadEndExact);
    EXPECT_EQ(f.deadEnd, 0.0);
    EXPECT_EQ(f.fewestFreeSlots, 5);  // the row holds two reds at most
    EXPECT_EQ(f.winningFirstMoves, 3);
    EXPECT_EQ(f.firstMoves, 3);
}

TEST_F(PuzzleModelTest, TheFiguresCountTheTapsThatLoseAndRepeatForASeed) {
    // Four slots, three reds and three greens in the front row: the part is lost exactly when two
    // of each wait in the row, so with two reds and one green gone both remaining greens are
    // fatal (and the other way round). A player tapping at random among the taps that keep the
    // part winnable passes such a position with chance 9/20 + 9/20, meeting 2 fatal taps there,
    // and is offered 21 taps over the whole play on average (6 + 5 + 4 + 3 + 2 + 1 as the board
    // empties): 1.8 fatal taps of 21.
    const PuzzleBuild build = Build(GridJson("R G G R R G"), -1, 4);
    const FigureOptions options{.plays = 300, .lookTwoPlays = 50, .seed = 7};
    const Figures f = MeasureFigures(build.puzzle, build.start, options);
    EXPECT_TRUE(f.deadEndExact);
    EXPECT_DOUBLE_EQ(f.deadEnd, 1.8 / 21.0);
    // Random taps sometimes lose; never taking a losing tap always wins, as does looking ahead.
    EXPECT_GT(f.r0, 0.0);
    EXPECT_LT(f.r0, 1.0);
    EXPECT_EQ(f.r1, 1.0);
    EXPECT_EQ(f.g1, 1.0);
    // The best line keeps two of the four slots free: a pair must wait before its third comes.
    EXPECT_EQ(f.fewestFreeSlots, 2);
    EXPECT_EQ(f.winningFirstMoves, 6);
    const Figures again = MeasureFigures(build.puzzle, build.start, options);
    EXPECT_EQ(again.r0, f.r0);
    EXPECT_EQ(again.g2, f.g2);

    // Sampled instead of exhaustive, the share stays near the exact one.
    const Figures sampled =
        MeasureFigures(build.puzzle, build.start,
                       {.plays = 10, .lookTwoPlays = 5, .deadEndPlays = 400, .exhaustiveStackCells = 2, .seed = 7});
    EXPECT_FALSE(sampled.deadEndExact);
    EXPECT_NEAR(sampled.deadEnd, f.deadEnd, 0.03);
}

TEST_F(PuzzleModelTest, AnUnwinnablePartHasNoWinningFirstMoves) {
    const PuzzleBuild build = Build(GridJson("R R G G G"));
    const Figures f = MeasureFigures(build.puzzle, build.start, {.plays = 20, .lookTwoPlays = 5});
    EXPECT_FALSE(f.winnable);
    EXPECT_EQ(f.r0, 0.0);
    EXPECT_EQ(f.fewestFreeSlots, -1);
    EXPECT_EQ(f.winningFirstMoves, 0);
}

TEST(HeldCharactersTest, TheMessageSaysHowManyStayShutAndWhere) {
    Puzzle puzzle;
    puzzle.width = 3;
    puzzle.height = 1;
    puzzle.boxContents = {{0, 0}, {1}, {}};
    puzzle.pipeGroups = {{}, {}, {{2}, {2, 2}}};
    puzzle.pipeFacing.assign(3, Pos{0, 0});
    PuzzleState state = EmptyState(puzzle);
    EXPECT_EQ(DescribeHeld(puzzle, state), "");
    state.obstacles = {Obstacle::Box, Obstacle::None, Obstacle::None};
    EXPECT_EQ(DescribeHeld(puzzle, state), "2 characters stay shut in a box");
    state.obstacles = {Obstacle::Box, Obstacle::Box, Obstacle::Pipe};
    EXPECT_EQ(DescribeHeld(puzzle, state), "6 characters stay shut in 2 boxes and a pipe");
    state.obstacles = {Obstacle::None, Obstacle::Box, Obstacle::None};
    EXPECT_EQ(DescribeHeld(puzzle, state), "1 character stays shut in a box");
    state.obstacles = {Obstacle::None, Obstacle::None, Obstacle::Pipe};
    state.pipeNext[2] = 1;
    EXPECT_EQ(DescribeHeld(puzzle, state), "2 characters stay shut in a pipe");
}

}  // namespace rules_test
