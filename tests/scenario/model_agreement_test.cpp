// The real game and the rules model agree. Generated levels (fixed seeds: every obstacle kind,
// one to three layers, several parts, boards up to 9 x 12) are played in the real headless scene
// (one scene per shape, every level loaded into it as the game loads levels) through the real
// input path, waiting until the game is idle between taps as `--taps` does, and on the model
// side by side. The taps mix winning taps with random ones on ready stacks, blocked
// stacks, empty cells, walls, boxes and pipes. After every tap the board, the boxes, the pipes'
// groups left, the row and the kinds matched so far must be the same, and so must the result.
// 300 levels in all; under the sanitizers the twelve shapes take about 80 s of one core together,
// the largest boards the most, so the shapes run as separate tests in parallel.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/support/TempDir.h"
#include "framework/data/GridLevelPartData.h"
#include "framework/data/LevelData.h"
#include "framework/level/LevelLoader.h"
#include "framework/level/assets/AssetDatabase.h"
#include "game/BoxObstacle.h"
#include "game/PipeObstacle.h"
#include "game/StackGridCell.h"
#include "game/levelgen/LevelGenerator.h"
#include "game/levelgen/LevelJson.h"
#include "game/rules/PuzzleFigures.h"
#include "game/rules/PuzzleFromLevel.h"
#include "game/rules/PuzzleRules.h"
#include "game/rules/PuzzleSolver.h"
#include "game/rules/RulesRandom.h"
#include "rules/support/GeneratedShapes.h"
#include "scenario/support/ScenarioWorld.h"

namespace {

using namespace stack_rules;
using level_gen::PartParams;
using scenario::ScenarioWorld;
using Types = std::vector<std::string>;

struct AgreementCase {
    const char* name;
    PartParams part;
    int parts;
    int levels;  // levels of this shape, seeds 1 to levels
};

void PrintTo(const AgreementCase& c, std::ostream* os) { *os << c.name << " x " << c.levels; }

using rules_test::Names;
using rules_test::Shape;
using rules_test::Sideways;

class ModelAgreementTest : public ::testing::TestWithParam<AgreementCase> {
protected:
    // The game's board, row and obstacles against the model's position; true when they agree.
    void ExpectSameBoard(const std::string& where) {
        for (int cell = 0; cell < puzzle().CellCount(); ++cell) {
            const Pos p = puzzle().PositionOf(cell);
            ASSERT_EQ(world->StackTypes({p.x, p.y}), Names(puzzle(), state.stacks[size_t(cell)]))
                << where << ": the stack at " << p.x << "," << p.y;
        }
        std::vector<Pos> boxes;
        for (BoxObstacle* box : world->Entities<BoxObstacle>()) {
            if (box->Cell() == nullptr) continue;
            boxes.push_back({box->Cell()->GridPosition().x, box->Cell()->GridPosition().y});
        }
        std::vector<Pos> closed;
        for (int cell = 0; cell < puzzle().CellCount(); ++cell)
            if (state.obstacles[size_t(cell)] == Obstacle::Box) closed.push_back(puzzle().PositionOf(cell));
        auto byCell = [&](Pos a, Pos b) { return puzzle().CellIndex(a) < puzzle().CellIndex(b); };
        std::sort(boxes.begin(), boxes.end(), byCell);
        ASSERT_TRUE(boxes == closed) << where << ": " << boxes.size() << " boxes closed in the game, " << closed.size()
                                     << " in the model";
        for (PipeObstacle* pipe : world->Entities<PipeObstacle>()) {
            ASSERT_NE(pipe->Cell(), nullptr);
            const engine::Int2 at = pipe->Cell()->GridPosition();
            ASSERT_EQ(pipe->pipeIndex, state.pipeNext[size_t(puzzle().CellIndex({at.x, at.y}))])
                << where << ": groups released by the pipe at " << at.x << "," << at.y;
        }
        ASSERT_EQ(world->Row(), Names(puzzle(), state.row)) << where << ": the row";
        ASSERT_EQ(EventsSinceLoad("match"), matches) << where << ": the kinds matched, in order";
    }

    // The kinds of the events of one type recorded since the level was loaded (a match's kind).
    Types EventsSinceLoad(const std::string& type) const {
        Types kinds;
        const auto& events = world->Driver().Events();
        for (size_t i = firstEvent; i < events.size(); ++i)
            if (events[i].type == type) kinds.push_back(events[i].kind);
        return kinds;
    }
    bool Cleared() const { return !EventsSinceLoad("cleared").empty(); }
    bool Failed() const { return !EventsSinceLoad("failed").empty(); }

    void PlayLevel(const _LMR::LevelData& loaded, const level_gen::GeneratedLevel& level, uint64_t seed);

    // A press at the cell's ground point through the input queue: what a finger on an empty cell
    // or an obstacle does.
    void PressCell(Pos p) {
        StackGridCell* cell = world->CellAt({p.x, p.y});
        ASSERT_NE(cell, nullptr);
        const engine::Vec3 screen = world->Game().GetCamera()->WorldToScreenPoint(cell->transform().Position());
        engine::Input::QueuePointerDown({screen.x, screen.y});
        world->Step();
        engine::Input::QueuePointerUp({screen.x, screen.y});
        world->Step();
    }

    // Whether the driver's press at p reaches what stands on p. The driver aims at the centre of the
    // top character (at the ground of an empty cell or obstacle), and a stack in front as tall as
    // the target already catches that ray: stricter than the solver's IsInPlainView by one.
    bool AimReaches(Pos p) const {
        const int size = static_cast<int>(state.stacks[size_t(puzzle().CellIndex(p))].size());
        for (int k = 1; p.y - k >= 0; ++k) {
            const int front = static_cast<int>(state.stacks[size_t(puzzle().CellIndex({p.x, p.y - k}))].size());
            if (front > (size > 0 ? size + k - 2 : std::max(k - 2, 0))) return false;
        }
        return true;
    }

    // The next tap: a winning one, a random ready stack, or (cheap to play: nothing leaves) a blocked
    // stack, an empty cell, a wall or box, or a pipe, each where the press can reach it.
    Pos ChooseTap(RulesRandom& random) {
        std::vector<Pos> ready = PlayerTaps(puzzle(), state);
        std::erase_if(ready, [&](Pos p) { return !AimReaches(p); });
        std::vector<Pos> blocked, empty, obstacles, pipes;
        for (int cell = 0; cell < puzzle().CellCount(); ++cell) {
            const Pos p = puzzle().PositionOf(cell);
            if (!AimReaches(p)) continue;
            const Obstacle o = ObstacleSeenAt(state, cell);
            if (!state.stacks[size_t(cell)].empty()) {
                if (std::find(ready.begin(), ready.end(), p) == ready.end()) blocked.push_back(p);
            } else if (o == Obstacle::Pipe) {
                pipes.push_back(p);
            } else if (o != Obstacle::None) {
                obstacles.push_back(p);
            } else {
                empty.push_back(p);
            }
        }
        const int roll = static_cast<int>(random.Below(100));
        if (roll < 35) {
            const std::vector<Pos>* idle[] = {&blocked, &empty, &obstacles, &pipes};
            const std::vector<Pos>& pick = *idle[random.Below(4)];
            if (!pick.empty()) return pick[random.Below(static_cast<uint32_t>(pick.size()))];
        }
        if (roll < 85 && !ready.empty()) {
            const SolveResult best =
                PuzzleSolver(puzzle(), {.maxStates = 2000, .acceptHeldCharacters = true}).Solve(state);
            if (best.status == SolveStatus::Solved && !best.taps.empty() && AimReaches(best.taps.front()))
                return best.taps.front();
        }
        if (!ready.empty()) return ready[random.Below(static_cast<uint32_t>(ready.size()))];
        return puzzle().PositionOf(static_cast<int>(random.Below(static_cast<uint32_t>(puzzle().CellCount()))));
    }

    const Puzzle& puzzle() const { return build.puzzle; }

    std::unique_ptr<ScenarioWorld> world;
    size_t firstEvent = 0;
    PuzzleBuild build;
    PuzzleState state;
    Types matches;
};

void ModelAgreementTest::PlayLevel(const _LMR::LevelData& loaded, const level_gen::GeneratedLevel& level,
                                   uint64_t seed) {
    ASSERT_EQ(loaded.LevelParts().size(), level.parts.size());
    // The previous level was left at rest, lost or cleared: loading a level starts afresh.
    firstEvent = world->Driver().Events().size();
    matches.clear();
    world->Game().Loader()->LoadLevel(&loaded);
    ASSERT_TRUE(world->WaitUntilIdle()) << "the level did not come to rest after loading";

    RulesRandom random(seed);
    // Taps that send characters cost the game a walk and a jump each; the others are cheap.
    constexpr int kMaxSent = 14, kMaxTaps = 50;
    int taps = 0, sentTaps = 0;
    for (size_t part = 0; part < level.parts.size(); ++part) {
        build = BuildPuzzle(*dynamic_cast<const _LMR::GridLevelPartData*>(loaded.LevelParts()[part]));
        ASSERT_TRUE(build.Usable());
        state = build.start;
        const std::string partName = "part " + std::to_string(part);
        ASSERT_NO_FATAL_FAILURE(ExpectSameBoard(partName + " at its start"));

        while (state.outcome == Outcome::Playing && taps < kMaxTaps && sentTaps < kMaxSent) {
            const Pos tap = ChooseTap(random);
            const std::string where = partName + ", tap " + std::to_string(++taps) + " on " + std::to_string(tap.x) +
                                      "," + std::to_string(tap.y);
            TapReport report;
            const bool sent = Tap(puzzle(), state, tap, &report);
            sentTaps += sent ? 1 : 0;
            for (const TypeId kind : report.matches) matches.push_back(puzzle().typeNames[kind]);

            ASSERT_TRUE(world->WaitUntilIdle()) << where << ": the game did not come to rest before the tap";
            if (world->Top({tap.x, tap.y}) != nullptr) {
                ASSERT_TRUE(world->Tap({tap.x, tap.y})) << where;
            } else {
                ASSERT_FALSE(sent) << where << ": the model sends a stack the game does not show";
                ASSERT_NO_FATAL_FAILURE(PressCell(tap));
            }
            if (state.outcome == Outcome::Playing) {
                ASSERT_TRUE(world->WaitUntilIdle()) << where << ": the game did not come to rest";
                ASSERT_NO_FATAL_FAILURE(ExpectSameBoard(where));
            }
        }
        if (state.outcome == Outcome::Lost) {
            ASSERT_TRUE(world->StepUntil([&] { return Failed() || Cleared(); }, scenario::Seconds(20)))
                << partName << ": the model lost, the game did not";
            EXPECT_TRUE(Failed()) << partName << ": the model lost, the game won";
            EXPECT_EQ(world->Row(), Names(puzzle(), state.row)) << partName << ": the full row";
            EXPECT_EQ(EventsSinceLoad("match"), matches) << partName << ": the kinds matched, in order";
            return;
        }
        if (state.outcome == Outcome::Playing) {
            EXPECT_FALSE(Failed() || Cleared()) << partName << ": the game decided a part the model plays on";
            return;
        }
        // Won: the next part comes, or the level is cleared.
        const bool last = part + 1 == level.parts.size();
        ASSERT_TRUE(world->StepUntil(
            [&] {
                if (last || Failed() || Cleared()) return Failed() || Cleared();
                return EventsSinceLoad("part").size() > part + 1 && world->Driver().IsIdle();
            },
            scenario::Seconds(30)))
            << partName << ": the model won, the game did not go on";
        ASSERT_FALSE(Failed()) << partName << ": the model won, the game lost";
        ASSERT_EQ(Cleared(), last) << partName;
        ASSERT_EQ(EventsSinceLoad("match"), matches) << partName << ": the kinds matched, in order";
    }
}

// The game's asset folder with the generated levels added to its levels.
void MirrorAssets(const std::filesystem::path& into, const std::vector<std::pair<std::string, std::string>>& levels) {
    namespace fs = std::filesystem;
    const fs::path assets(SP_ASSETS_DIR);
    for (const auto& entry : fs::directory_iterator(assets))
        if (entry.path().filename() != "levels")
            fs::create_directory_symlink(entry.path(), into / entry.path().filename());
    fs::create_directory(into / "levels");
    for (const auto& entry : fs::directory_iterator(assets / "levels"))
        fs::create_symlink(entry.path(), into / "levels" / entry.path().filename());
    for (const auto& [name, text] : levels) std::ofstream(into / "levels" / (name + ".json")) << text;
}

TEST_P(ModelAgreementTest, TheGameAndTheRulesModelAgreeTapByTap) {
    const AgreementCase& shape = GetParam();
    std::vector<level_gen::GeneratedLevel> levels;
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 1; i <= shape.levels; ++i) {
        level_gen::GenParams params;
        params.seed = static_cast<uint64_t>(i) * 7919u + 17;
        params.parts.assign(static_cast<size_t>(shape.parts), shape.part);
        levels.push_back(level_gen::GenerateLevel(params));
        ASSERT_TRUE(levels.back().ok) << "level " << i << ": " << levels.back().problem;
        files.emplace_back(std::string("Agree") + shape.name + std::to_string(i),
                           level_gen::LevelFileText(levels.back(), ""));
    }
    test_support::TempDir folder("sp-agree");
    MirrorAssets(folder.Path(), files);
    world = std::make_unique<ScenarioWorld>(
        scenario::ScenarioOptions{.levelFile = {}, .withInterface = false, .assetsDir = folder.Path().string()});
    ASSERT_TRUE(world->Built()) << world->Error();
    ASSERT_TRUE(world->Start());
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(files[i].first + " (seed " + std::to_string(levels[i].seed) + ")");
        const _LMR::GridLevelData* loaded = world->Game().Assets().FindLevel(files[i].first);
        ASSERT_NE(loaded, nullptr);
        ASSERT_NO_FATAL_FAILURE(PlayLevel(*loaded, levels[i], levels[i].seed));
    }
}

const AgreementCase kShapes[] = {
    {"Plain", Shape(4, 4, 3, 1, 0, 0, 0), 1, 40},
    {"Layers", Shape(5, 5, 5, 3, 0, 0, 0), 1, 25},
    {"Walls", Shape(5, 6, 5, 2, 4, 0, 0), 1, 25},
    {"Boxes", Shape(5, 5, 5, 2, 0, 3, 0), 1, 25},
    {"PipesDown", Sideways(Shape(5, 6, 5, 2, 0, 0, 3), 0), 1, 25},
    {"PipesSideways", Sideways(Shape(6, 6, 5, 2, 0, 0, 3), 100), 1, 25},
    {"EveryObstacle", Shape(6, 7, 6, 3, 3, 2, 2), 1, 25},
    {"TwoParts", Shape(4, 5, 4, 2, 1, 1, 1), 2, 25},
    {"ThreeParts", Shape(4, 4, 3, 2, 1, 1, 1), 3, 25},
    {"ManyColours", Shape(5, 6, 8, 2, 2, 1, 1), 1, 25},
    {"Largest", Shape(9, 12, 8, 3, 6, 3, 3), 1, 10},
    {"TallAndNarrow", Shape(3, 8, 4, 3, 2, 1, 1), 1, 25},
};

INSTANTIATE_TEST_SUITE_P(Shapes, ModelAgreementTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
