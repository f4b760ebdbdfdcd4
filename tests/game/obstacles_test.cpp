// Boxes and pipes: a box bursts when a neighbouring stack is tapped away and leaves its
// characters as a stack in its cell; a pipe releases its groups into its output cell one tap at a
// time, counting down the groups left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/support/GlmPrinters.h"
#include "support/StackBoardFixture.h"

namespace obstacles_test {

using _LMR::GridEntity;
using engine::GameObject;
using engine::Int2;
using engine::LogLevel;
using engine::Vec3;
using stack_board::Contents;
using stack_board::StackBoardFixture;

// Cells are compared as type names so that a failed test prints something readable, while entities
// are followed by pointer through the controller's list.
class ObstaclesTest : public StackBoardFixture {
protected:
    // Reads the stack bottom first. A null entry becomes "?", so it fails the comparison instead
    // of being dereferenced.
    std::vector<std::string> TypesAt(int x, int y) const {
        std::vector<std::string> out;
        for (StackCharacter* c : StackAt(x, y)) out.push_back(c ? c->Type()->Type() : "?");
        return out;
    }
    // Returns the index in the controller's list of entities, or -1 if it is not there. Only
    // pointers are compared, so it can be asked about an obstacle that has already gone back to
    // the pool.
    int LivePosition(const GridEntity* entity) const {
        const auto& list = controller->Entities();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == entity) return static_cast<int>(i);
        return -1;
    }
};

// ---- Boxes ----------------------------------------------------------------------------------

TEST_F(ObstaclesTest, ABoxBurstsIntoAStackOfItsContentsBottomFirst) {
    // The contents are one group of three characters separated by spaces. The box is at x 0 and
    // its only board neighbour, the B, at x 1.
    Play({{"X B"}}, {{Int2(0, 0), {"R G Y"}}});
    BoxObstacle* box = ObstacleAt<BoxObstacle>(0, 0);
    ASSERT_NE(box, nullptr);
    // Copied before the tap, because the burst takes the box off the board and the effect is later
    // compared with the place where it stood.
    const Vec3 boxPosition = box->transform().Position();
    EXPECT_FALSE(Walkable(0, 0));

    SendStack(1, 0);

    EXPECT_TRUE(box->gameObject().IsInPool()) << "the box goes back to the pool at once";
    EXPECT_EQ(LivePosition(box), -1);
    EXPECT_EQ(TypesAt(0, 0), (std::vector<std::string>{"R", "G", "Y"}));
    auto stack = StackAt(0, 0);
    for (size_t i = 0; i < stack.size(); ++i) {
        // Layers are one unit apart here, so R, G and Y have offsets 0, 1 and 2.
        EXPECT_FLOAT_EQ(stack[i]->InactiveOffsetY(), static_cast<float>(i)) << "entry i on layer i";
        EXPECT_TRUE(stack[i]->IsReady()) << "readiness was worked out after the burst";
        // No arrival from another entity: they face the camera (forward along world -z).
        EXPECT_TRUE(engine::Approximately(stack[i]->transform().Forward(), Vec3(0, 0, -1)));
    }
    EXPECT_FALSE(Walkable(0, 0)) << "the new stack blocks the cell";
    GridEntity* slot = nullptr;
    EXPECT_TRUE(CellAt(0, 0)->TryGetEntity(slot));
    // The cell's own entity must now be the bottom of the new stack. A leftover pointer to the
    // pooled box would show up here.
    EXPECT_EQ(slot, stack[0]) << "the box's slot was emptied";
    auto effects = SpawnedFx();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_TRUE(engine::Approximately(effects[0]->transform().Position(), boxPosition));
}

// The name says where the tapped cell lies as seen from the box, and is printed when a case fails.
struct SideCase {
    const char* name;
    std::vector<std::string> rows;
    Int2 box;
    Int2 tapped;
};

class BoxSideTest : public ObstaclesTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(BoxSideTest, ATapOnAnyOfTheFourNeighboursOpensTheBox) {
    const SideCase& c = GetParam();
    Play({c.rows}, {{c.box, {"G"}}});
    // Proves that the box was there at first, so that the null after the tap can only mean it
    // burst.
    ASSERT_NE(ObstacleAt<BoxObstacle>(c.box.x, c.box.y), nullptr);
    SendStack(c.tapped.x, c.tapped.y);
    EXPECT_EQ(ObstacleAt<BoxObstacle>(c.box.x, c.box.y), nullptr) << c.name;
    EXPECT_EQ(TypesAt(c.box.x, c.box.y), (std::vector<std::string>{"G"})) << c.name;
}

// The first row string is the highest y. In "below" the X of the first row is therefore at (1, 2),
// and the tapped R at (1, 1) lies under it.
INSTANTIATE_TEST_SUITE_P(Sides, BoxSideTest,
                         ::testing::Values(SideCase{"below", {". X .", ". R .", ". . ."}, Int2(1, 2), Int2(1, 1)},
                                           SideCase{"above", {". . .", ". R .", ". X ."}, Int2(1, 0), Int2(1, 1)},
                                           SideCase{"left", {". . .", ". R X", ". . ."}, Int2(2, 1), Int2(1, 1)},
                                           SideCase{"right", {". . .", "X R .", ". . ."}, Int2(0, 1), Int2(1, 1)}));

TEST_F(ObstaclesTest, ABoxBetweenTwoEmptiedCellsOpensAtTheFirstTapOnly) {
    Play({{"R X G"}}, {{Int2(1, 0), {"B"}}});
    SendStack(0, 0);
    EXPECT_EQ(TypesAt(1, 0), (std::vector<std::string>{"B"}));
    EXPECT_EQ(SpawnedFx().size(), 1u);
    // Empties the other neighbour of the former box cell. The B stack must stay as it is and the
    // effect count must stay at 1, since a box reacts once.
    SendStack(2, 0);
    EXPECT_EQ(TypesAt(1, 0), (std::vector<std::string>{"B"})) << "nothing was left to react";
    EXPECT_EQ(SpawnedFx().size(), 1u);
}

TEST_F(ObstaclesTest, AnEmptyBoxStillBurstsAndLeavesAWalkableCell) {
    Play({{". .", "X R"}}, {{Int2(0, 0), {""}}});
    SendStack(1, 0);
    EXPECT_EQ(ObstacleAt<BoxObstacle>(0, 0), nullptr);
    EXPECT_FALSE(CellAt(0, 0)->HasEntity());
    EXPECT_TRUE(Walkable(0, 0));
    // The effect belongs to the burst and not to the characters, so it plays even when none come
    // out.
    EXPECT_EQ(SpawnedFx().size(), 1u);
}

TEST_F(ObstaclesTest, TheBoxBelowTheTappedCellOpensFirst) {
    // Rows run from high y to low y, so the box with G is above the tapped cell at (1, 2) and the
    // one with B below it at (1, 0).
    Play({{". X .", ". R .", ". X ."}}, {{Int2(1, 2), {"G"}}, {Int2(1, 0), {"B"}}});
    SendStack(1, 1);
    StackCharacter* fromBelow = BottomAt(1, 0);
    StackCharacter* fromAbove = BottomAt(1, 2);
    ASSERT_NE(fromBelow, nullptr);
    ASSERT_NE(fromAbove, nullptr);
    EXPECT_EQ(fromBelow->Type()->Type(), "B");
    EXPECT_EQ(fromAbove->Type()->Type(), "G");
    // The position in the controller's list is read as spawn order: a lower index means that box
    // was opened earlier.
    EXPECT_LT(LivePosition(fromBelow), LivePosition(fromAbove)) << "Down reacts before Up";
}

// ---- Pipes ----------------------------------------------------------------------------------

class PipeTest : public ObstaclesTest {
protected:
    // A pipe at (2, 1) facing down into (2, 0), with characters on its three board neighbours.
    void PlayPipeBoard(std::vector<std::string> groups) {
        // Each string is one group, released by one tap. The last value is the facing: (2, 1) plus
        // (0, -1) gives the output cell (2, 0).
        Play({{". R P R .", ". . R . ."}}, {{Int2(2, 1), std::move(groups), Int2(0, -1)}});
        pipe = ObstacleAt<PipeObstacle>(2, 1);
        ASSERT_NE(pipe, nullptr);
    }
    // Reads the label the player sees. It shows the groups left, so with three groups a pipeIndex
    // of 1 goes with "2".
    std::string Counter() const { return pipe->Text()->GetText(); }

    PipeObstacle* pipe = nullptr;
};

TEST_F(PipeTest, ThePipeLooksAwayFromItsOutputAndShowsItsGroups) {
    PlayPipeBoard({"G", "B Y", "R"});
    EXPECT_EQ(Counter(), "3");
    EXPECT_EQ(pipe->OutputPosition(), Int2(2, 0));
    // The pipe faces (0, -1) on the board, which is -z in the world, and its model looks the
    // opposite way, along +z.
    EXPECT_TRUE(engine::Approximately(pipe->Visual()->transform().Forward(), Vec3(0, 0, 1)));
    EXPECT_FALSE(Walkable(2, 1));
}

TEST_F(PipeTest, OnlyATapOnTheOutputCellReleasesAGroup) {
    PlayPipeBoard({"G", "B Y", "R"});
    // Both tapped cells touch the pipe but neither is its output, so being a neighbour is not
    // enough, unlike with a box.
    SendStack(1, 1);
    SendStack(3, 1);
    EXPECT_EQ(pipe->pipeIndex, 0);
    EXPECT_EQ(Counter(), "3");
    EXPECT_TRUE(SpawnedFx().empty());
    EXPECT_FALSE(CellAt(1, 1)->HasEntity());
    EXPECT_FALSE(CellAt(3, 1)->HasEntity());
}

TEST_F(PipeTest, GroupsComeOutInOrderIntoTheOutputCellCountingDown) {
    PlayPipeBoard({"G", "B Y", "R"});
    const Vec3 outputWorld = CellAt(2, 0)->transform().Position();

    // This sends away the R placed with the board. Each later tap sends the group released before
    // it, and the emptied cell triggers the next release.
    SendStack(2, 0);
    EXPECT_EQ(TypesAt(2, 0), (std::vector<std::string>{"G"}));
    EXPECT_EQ(Counter(), "2");
    StackCharacter* out = BottomAt(2, 0);
    // It came out of the pipe: its right axis points back along the way the pipe faces.
    EXPECT_TRUE(engine::Approximately(out->transform().Right(), Vec3(0, 0, 1)));
    EXPECT_TRUE(out->IsReady());
    auto effects = SpawnedFx();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_TRUE(engine::Approximately(effects[0]->transform().Position(), outputWorld))
        << "the effect plays on the output cell where it stands";

    SendStack(2, 0);
    EXPECT_EQ(TypesAt(2, 0), (std::vector<std::string>{"B", "Y"}));
    // Y is second in its group, so it sits on layer 1.
    EXPECT_FLOAT_EQ(StackAt(2, 0)[1]->InactiveOffsetY(), 1.0f);
    EXPECT_EQ(Counter(), "1");

    SendStack(2, 0);
    EXPECT_EQ(TypesAt(2, 0), (std::vector<std::string>{"R"}));
    EXPECT_EQ(Counter(), "0");
    EXPECT_EQ(pipe->pipeIndex, 3);
    // Spawned effects add up over the test: three releases, one effect each.
    EXPECT_EQ(SpawnedFx().size(), 3u);

    // Empty: a fourth qualifying tap changes nothing, quietly.
    log.Clear();
    // The last group, R, leaves here. With pipeIndex already equal to the three groups, nothing
    // refills the cell.
    SendStack(2, 0);
    EXPECT_FALSE(CellAt(2, 0)->HasEntity());
    EXPECT_EQ(Counter(), "0");
    EXPECT_EQ(pipe->pipeIndex, 3);
    EXPECT_EQ(SpawnedFx().size(), 3u);
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);
    EXPECT_NE(LivePosition(pipe), -1) << "the pipe stays for the whole part";
}

TEST_F(PipeTest, ARefusedSpawnIsSkippedAndTheRestOfTheGroupComesOut) {
    AddType("Q", "", _LMR::TemplateKind::Plain);  // a type without a template never spawns
    PlayPipeBoard({"Q G"});
    SendStack(2, 0);
    auto stack = StackAt(2, 0);
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack[0]->Type()->Type(), "G");
    // Q has place 0 and G place 1. G keeps offset 1 although it is alone in the cell, because a
    // refused character does not close the gap.
    EXPECT_FLOAT_EQ(stack[0]->InactiveOffsetY(), 1.0f) << "it keeps the layer of its place in the group";
    // The group counts as released even though one of its characters never appeared.
    EXPECT_EQ(Counter(), "0");
}

}  // namespace obstacles_test
