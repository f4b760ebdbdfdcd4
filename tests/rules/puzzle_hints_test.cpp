// Hints on the rules model: a hint's tap always starts a winning line, "no winning tap" only
// when none exists, stacks in view before hidden ones, a bounded search that says when it could
// not tell, and a hint that follows the part as it is played. Every shipped level part is won by
// taking hint after hint from its start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/data/GridLevelPartData.h"
#include "framework/data/LevelData.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/level/assets/AssetDatabase.h"
#include "framework/level/assets/AssetLoader.h"
#include "game/rules/PuzzleFigures.h"
#include "game/rules/PuzzleFromLevel.h"
#include "game/rules/PuzzleHints.h"
#include "game/rules/PuzzleRules.h"
#include "game/rules/PuzzleSolver.h"
#include "game/rules/RulesRandom.h"

namespace hints_test {

using namespace stack_rules;

constexpr TypeId A = 0, B = 1;

// A 3 x 2 board and a row of three slots. The front stack F (1,0) is three high, so the stack K
// behind it (1,1) is out of the camera's view. Tapping F first fills the row with B A A and loses;
// tapping the single A at (0,0) first leaves no winning tap; only K first wins: B B, then F's B
// makes a triple, F's two A and the last A the second.
struct HiddenWin {
    Puzzle puzzle;
    PuzzleState start;
    static constexpr Pos kFront{1, 0}, kBehind{1, 1}, kSingle{0, 0};

    HiddenWin() {
        puzzle.width = 3;
        puzzle.height = 2;
        puzzle.exitColumn = 1;
        puzzle.slotCount = 3;
        puzzle.typeNames = {"Red", "Blue"};
        puzzle.boxContents.resize(6);
        puzzle.pipeGroups.resize(6);
        puzzle.pipeFacing.assign(6, Pos{0, 0});
        start = EmptyState(puzzle);
        At(kFront) = {A, A, B};
        At(kBehind) = {B, B};
        At(kSingle) = {A};
    }
    Stack& At(Pos p) { return start.stacks[size_t(puzzle.CellIndex(p))]; }
};

TEST(HintTest, ShowsTheOneWinningTapEvenWhenItIsOutOfView) {
    HiddenWin level;
    ASSERT_FALSE(IsInPlainView(level.puzzle, level.start, HiddenWin::kBehind));
    std::vector<Pos> line;
    const Hint hint = FindHint(level.puzzle, level.start, {}, &line);
    ASSERT_EQ(hint.kind, HintKind::Tap);
    EXPECT_EQ(hint.tap, HiddenWin::kBehind);
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.front(), hint.tap);
    EXPECT_EQ(Replay(level.puzzle, level.start, line).end.outcome, Outcome::Won);
}

TEST(HintTest, SaysNoWinningTapOnlyWhenEveryLineLoses) {
    HiddenWin level;
    PuzzleState position = level.start;
    ASSERT_TRUE(Tap(level.puzzle, position, HiddenWin::kSingle));
    ASSERT_EQ(position.outcome, Outcome::Playing);
    EXPECT_EQ(FindHint(level.puzzle, position, {}).kind, HintKind::NoWinningTap);

    ASSERT_TRUE(Tap(level.puzzle, position, HiddenWin::kFront));
    ASSERT_EQ(position.outcome, Outcome::Lost);
    EXPECT_EQ(FindHint(level.puzzle, position, {}).kind, HintKind::Over);
}

// Eight kinds, one character each, side by side: far more orders than the search may look at,
// yet no win is settled at once (only triples leave the row).
TEST(HintTest, AKindThatCanNeverMakeATripleMeansNoWinningTapAtOnce) {
    Puzzle puzzle;
    puzzle.width = 8;
    puzzle.height = 1;
    puzzle.exitColumn = 3;
    for (int i = 0; i < 8; ++i) puzzle.typeNames.push_back("Kind" + std::to_string(i));
    puzzle.boxContents.resize(8);
    puzzle.pipeGroups.resize(8);
    puzzle.pipeFacing.assign(8, Pos{0, 0});
    PuzzleState start = EmptyState(puzzle);
    for (int i = 0; i < 8; ++i) start.stacks[size_t(i)] = {TypeId(i)};
    const Hint hint = FindHint(puzzle, start, {});
    EXPECT_EQ(hint.kind, HintKind::NoWinningTap);
    EXPECT_EQ(hint.statesExamined, 0u);
}

TEST(HintTest, ARunOutSearchSaysItCannotTell) {
    HiddenWin level;
    const Hint hint = FindHint(level.puzzle, level.start, {.maxStates = 1});
    EXPECT_EQ(hint.kind, HintKind::NotFound);
    EXPECT_LE(hint.statesExamined, 4u);
}

TEST(HintTest, FollowsThePartAndKeepsTheLineWhileThePlayerFollowsIt) {
    HiddenWin level;
    PuzzleHints hints;
    EXPECT_EQ(hints.Next().kind, HintKind::NotFound) << "nothing started yet";
    hints.Start(level.puzzle, level.start);

    const Hint first = hints.Next();
    ASSERT_EQ(first.kind, HintKind::Tap);
    EXPECT_GT(first.statesExamined, 0u);
    ASSERT_TRUE(hints.Play(first.tap));
    const Hint second = hints.Next();
    ASSERT_EQ(second.kind, HintKind::Tap);
    EXPECT_EQ(second.statesExamined, 0u) << "the rest of the line answers";
    EXPECT_EQ(second.tap, HiddenWin::kFront);

    // A refused tap means the model no longer follows the game: no more hints.
    PuzzleHints lost;
    lost.Start(level.puzzle, level.start);
    EXPECT_FALSE(lost.Play({2, 1})) << "an empty cell sends nothing";
    EXPECT_FALSE(lost.InStep());
    EXPECT_EQ(lost.Next().kind, HintKind::NotFound);
}

TEST(HintTest, ATapOffTheLineIsSearchedAgainAndALostPositionStaysLost) {
    HiddenWin level;
    PuzzleHints hints;
    hints.Start(level.puzzle, level.start);
    ASSERT_EQ(hints.Next().kind, HintKind::Tap);
    ASSERT_TRUE(hints.Play(HiddenWin::kSingle));  // off the line: no win is left
    const Hint afterMistake = hints.Next();
    EXPECT_EQ(afterMistake.kind, HintKind::NoWinningTap);
    EXPECT_GT(afterMistake.statesExamined, 0u);
    const Hint again = hints.Next();
    EXPECT_EQ(again.kind, HintKind::NoWinningTap);
    EXPECT_EQ(again.statesExamined, 0u) << "a lost position is remembered";
    ASSERT_TRUE(hints.Play(HiddenWin::kBehind));
    EXPECT_EQ(hints.Next().kind, HintKind::Over) << "the row filled up";
}

// ---- Shipped levels --------------------------------------------------------------------------

struct ShippedPart {
    std::string name;
    PuzzleBuild build;
};

const std::vector<ShippedPart>& ShippedParts() {
    static const std::vector<ShippedPart>* parts = [] {
        engine::Log::SetConsoleEnabled(false);
        static _LMR::AssetDatabase database;
        _LMR::AssetLoader::LoadFolder(SP_ASSETS_DIR, database);
        auto* out = new std::vector<ShippedPart>();
        for (const char* list : {"main", "procedural"}) {
            const _LMR::LevelDataContainer* container = database.FindContainer(list);
            if (container == nullptr) continue;
            for (const _LMR::LevelData* level : container->LevelDatas()) {
                if (level == nullptr) continue;
                for (size_t k = 0; k < level->LevelParts().size(); ++k)
                    if (const auto* part = dynamic_cast<const _LMR::GridLevelPartData*>(level->LevelParts()[k]))
                        out->push_back({level->Name() + "[" + std::to_string(k) + "]", BuildPuzzle(*part)});
            }
        }
        return out;
    }();
    return *parts;
}

TEST(ShippedHintTest, EveryPartIsWonByTakingHintAfterHint) {
    ASSERT_GT(ShippedParts().size(), 60u);
    for (const ShippedPart& part : ShippedParts()) {
        SCOPED_TRACE(part.name);
        ASSERT_TRUE(part.build.Usable());
        PuzzleHints hints;
        hints.Start(part.build.puzzle, part.build.start);
        int taps = 0;
        while (hints.Position().outcome == Outcome::Playing) {
            const Hint hint = hints.Next();
            ASSERT_EQ(hint.kind, HintKind::Tap) << "after " << taps << " taps";
            ASSERT_TRUE(hints.Play(hint.tap));
            ++taps;
        }
        EXPECT_EQ(hints.Position().outcome, Outcome::Won);
    }
}

// Players who leave the line: at every position of seeded random plays, a hint's tap keeps the
// part winnable (the solver with its full budget, every ready stack allowed, wins after it), and
// "no winning tap" agrees with that solver.
TEST(ShippedHintTest, AHintNeverLeadsIntoALossAndNoWinningTapIsTrue) {
    RulesRandom random(7);
    int tapHints = 0, lostPositions = 0;
    for (size_t i = 0; i < ShippedParts().size(); i += 3) {
        const ShippedPart& part = ShippedParts()[i];
        SCOPED_TRACE(part.name);
        const Puzzle& puzzle = part.build.puzzle;
        PuzzleState position = part.build.start;
        const SolveOptions truth{.acceptHeldCharacters = true, .onlyStacksInView = false};
        while (position.outcome == Outcome::Playing) {
            const Hint hint = FindHint(puzzle, position, {});
            ASSERT_NE(hint.kind, HintKind::NotFound);
            if (hint.kind == HintKind::Tap) {
                PuzzleState next = position;
                ASSERT_TRUE(Tap(puzzle, next, hint.tap));
                EXPECT_TRUE(next.outcome == Outcome::Won ||
                            PuzzleSolver(puzzle, truth).Solve(next).status == SolveStatus::Solved);
                ++tapHints;
            } else {
                EXPECT_EQ(PuzzleSolver(puzzle, truth).Solve(position).status, SolveStatus::Unwinnable);
                ++lostPositions;
            }
            const std::vector<Pos> taps = PlayerTaps(puzzle, position);
            if (taps.empty()) break;
            ASSERT_TRUE(Tap(puzzle, position, taps[random.Below(static_cast<uint32_t>(taps.size()))]));
        }
    }
    EXPECT_GT(tapHints, 100);
    EXPECT_GT(lostPositions, 0) << "random plays reach lost positions";
}

}  // namespace hints_test
