// The stack level controller: characters stacked on their layers at a part start, the board
// worked out once the part is complete, despawns with and without the delay, the previous part
// gone at once, and whether a match empties the board.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/support/GlmPrinters.h"
#include "support/StackBoardFixture.h"

namespace stack_level_controller_test {

using _LMR::GridEntity;
using engine::GameObject;
using engine::Int2;
using engine::LogLevel;
using engine::Vec3;
using stack_board::Contents;
using stack_board::StackBoardFixture;

class StackLevelControllerTest : public StackBoardFixture {
protected:
    std::vector<StackCharacter*> LiveCharacters() const {
        std::vector<StackCharacter*> out;
        for (const auto& entity : controller->Entities())
            if (auto* character = dynamic_cast<StackCharacter*>(entity.Get())) out.push_back(character);
        return out;
    }
    bool InPool(const engine::Component* c) const { return c->gameObject().IsInPool(); }
};

TEST_F(StackLevelControllerTest, ACellReceivesItsLayersInOrderBottomFirst) {
    grid->gridCellInactiveEntityGapSize = 0.5f;
    Play({{"R ."}, {"G ."}, {"B ."}});
    auto stack = StackAt(0, 0);
    ASSERT_EQ(stack.size(), 3u);
    const char* expected[] = {"R", "G", "B"};
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_NE(stack[i], nullptr);
        EXPECT_EQ(stack[i]->Type()->Type(), expected[i]);
        EXPECT_FLOAT_EQ(stack[i]->InactiveOffsetY(), 0.5f * static_cast<float>(i));
        EXPECT_EQ(stack[i]->Cell(), CellAt(0, 0));
    }
    // The obstacle slot stays free: only characters were spawned here.
    EXPECT_EQ(ObstacleAt<StackCharacter>(0, 0), stack[0]);
    EXPECT_EQ(controller->Entities().size(), 3u);
}

TEST_F(StackLevelControllerTest, ObstaclesTakeTheCellSlotAndCharactersStackOnTopOfNothing) {
    Play({{"# X P", ". R ."}}, {{Int2(1, 1), {"G G"}}, {Int2(2, 1), {"B"}, Int2(0, -1)}});
    EXPECT_NE(ObstacleAt<WallObstacle>(0, 1), nullptr);
    EXPECT_NE(ObstacleAt<BoxObstacle>(1, 1), nullptr);
    EXPECT_NE(ObstacleAt<PipeObstacle>(2, 1), nullptr);
    for (int x = 0; x < 3; ++x) EXPECT_FALSE(CellAt(x, 1)->HasEntity()) << x;
    ASSERT_EQ(StackAt(1, 0).size(), 1u);
    EXPECT_EQ(ObstacleAt<BoxObstacle>(1, 1)->StackData()->stackEntityTypes->size(), 2u);
}

TEST_F(StackLevelControllerTest, TheBoardIsWorkedOutOnceThePartIsComplete) {
    // The character at the back is spawned first; had readiness been worked out per spawn, the
    // wall spawned after it would not be seen and it would count as ready.
    Play({{". R .", "# # #", ". G ."}});
    EXPECT_FALSE(BottomAt(1, 2)->IsReady());
    EXPECT_TRUE(BottomAt(1, 0)->IsReady());
    EXPECT_FALSE(Walkable(1, 1));
    EXPECT_FALSE(Walkable(-1, 0)) << "the ring's side columns are blocked";
    // Walls were shaped: every quarter of every wall has its piece.
    for (int x = 0; x < 3; ++x) EXPECT_EQ(ObstacleAt<WallObstacle>(x, 1)->SubWalls().size(), 4u) << x;
}

TEST_F(StackLevelControllerTest, AForcedDespawnReturnsTheEntityAtOnceAnOrdinaryOneAfterTheDelay) {
    controller->SetDespawnDuration(0.5f);
    Play({{"R G"}});
    StackCharacter* forced = BottomAt(0, 0);
    StackCharacter* delayed = BottomAt(1, 0);

    controller->DespawnEntity(forced, true);
    EXPECT_TRUE(InPool(forced));
    controller->DespawnEntity(delayed, false);
    EXPECT_FALSE(InPool(delayed));
    EXPECT_TRUE(controller->Entities().empty()) << "both leave play at once";
    EXPECT_TRUE(controller->CheckWin());

    loop.StepSeconds(0.4f);
    EXPECT_FALSE(InPool(delayed));
    loop.StepSeconds(0.15f);
    EXPECT_TRUE(InPool(delayed));
}

TEST_F(StackLevelControllerTest, ASecondDespawnOfTheSameEntityIsIgnored) {
    controller->SetDespawnDuration(0.5f);
    Play({{"R"}});
    StackCharacter* character = BottomAt(0, 0);
    controller->DespawnEntity(character, true);
    ASSERT_TRUE(InPool(character));
    // The pool hands the same object out again, as a character of the next spawn.
    auto* again = dynamic_cast<StackCharacter*>(controller->SpawnEntity(Type("G"), Int2(0, 0)));
    ASSERT_EQ(again, character);
    // A late despawn of the old character (say, from a match that had already ended) must not
    // take the new one out of play.
    controller->DespawnEntity(nullptr, false);
    EXPECT_EQ(controller->Entities().size(), 1u);
    controller->DespawnEntity(again, false);
    controller->DespawnEntity(again, true);
    EXPECT_FALSE(InPool(again)) << "the second call found it out of play and left it to the first";
    loop.StepSeconds(0.6f);
    EXPECT_TRUE(InPool(again));
}

TEST_F(StackLevelControllerTest, ANewPartTakesThePreviousPartsEntitiesAwayAtOnce) {
    controller->SetDespawnDuration(2.0f);
    std::vector<std::unique_ptr<_LMR::GridLevelPartData>> parts;
    parts.push_back(MakePart({{"# R", "P G"}}, {{Int2(0, 0), {"B"}, Int2(1, 0)}}));
    parts.push_back(MakePart({{". .", ". B"}}));
    Play(std::move(parts));
    std::vector<GridEntity*> first;
    for (const auto& e : controller->Entities()) first.push_back(e.Get());
    ASSERT_EQ(first.size(), 4u);
    WallObstacle* wall = ObstacleAt<WallObstacle>(0, 1);
    ASSERT_EQ(wall->SubWalls().size(), 4u);

    controller->WinSequenceStart();
    loop.StepSeconds(controller->waitBeforeNextLevelPart + 0.1f);
    ASSERT_EQ(controller->CurrentLevelPartIndex(), 1);

    // Nothing of the first part is on screen: every entity went back to the pool at once, so
    // none stays where it stood or comes back with a reused cell; the new part's character may be
    // one of them, handed out again.
    ASSERT_EQ(controller->Entities().size(), 1u);
    const GridEntity* reused = controller->Entities()[0].Get();
    for (GridEntity* entity : first) {
        if (entity == reused) continue;
        EXPECT_TRUE(InPool(entity)) << entity->gameObject().Name();
        EXPECT_FALSE(entity->gameObject().ActiveInHierarchy());
    }
    EXPECT_EQ(BottomAt(1, 0)->Type()->Type(), "B");
    EXPECT_TRUE(BottomAt(1, 0)->IsReady());
    // Only the new part's character is active among the game's entities.
    std::vector<GridEntity*> active;
    scene.FindComponents(active);
    int shown = 0;
    for (GridEntity* entity : active) shown += entity->gameObject().ActiveInHierarchy() ? 1 : 0;
    EXPECT_EQ(shown, 1);
}

TEST_F(StackLevelControllerTest, APipeComesBackFullAfterThePool) {
    std::vector<std::unique_ptr<_LMR::GridLevelPartData>> parts;
    parts.push_back(MakePart({{"P R"}}, {{Int2(0, 0), {"B", "G"}, Int2(1, 0)}}));
    parts.push_back(MakePart({{"P R"}}, {{Int2(0, 0), {"B", "G"}, Int2(1, 0)}}));
    Play(std::move(parts));
    PipeObstacle* pipe = ObstacleAt<PipeObstacle>(0, 0);
    SendStack(1, 0);
    EXPECT_EQ(pipe->pipeIndex, 1);
    controller->WinSequenceStart();
    loop.StepSeconds(controller->waitBeforeNextLevelPart + 0.1f);
    PipeObstacle* next = ObstacleAt<PipeObstacle>(0, 0);
    EXPECT_EQ(next, pipe) << "the pool reuses the pipe";
    EXPECT_EQ(next->pipeIndex, 0);
    EXPECT_EQ(next->Text()->GetText(), "2");
}

// ---- Whether a match empties the board ------------------------------------------------------

TEST_F(StackLevelControllerTest, AMatchOfEveryCharacterLeftWinsEvenWithObstaclesLeft) {
    Play({{"# X P", "R R R"}}, {{Int2(1, 1), {"G G G"}}, {Int2(2, 1), {"B B B"}, Int2(0, -1)}});
    auto characters = LiveCharacters();
    ASSERT_EQ(characters.size(), 3u);
    // The box's and the pipe's characters are not in play yet and do not hold up the win.
    EXPECT_TRUE(controller->IsGoingToWin(characters));
}

TEST_F(StackLevelControllerTest, OneCharacterOutsideTheMatchHoldsUpTheWinUntilItIsDespawning) {
    Play({{"R R R G"}});
    auto characters = LiveCharacters();
    ASSERT_EQ(characters.size(), 4u);
    const std::vector<StackCharacter*> match(characters.begin(), characters.begin() + 3);
    EXPECT_FALSE(controller->IsGoingToWin(match));
    EXPECT_FALSE(controller->IsGoingToWin({}));
    characters[3]->SetDespawning();
    EXPECT_TRUE(controller->IsGoingToWin(match)) << "a character already matched no longer counts";
    // Characters despawned out of play do not count either.
    controller->DespawnEntity(characters[0], true);
    const std::vector<StackCharacter*> rest(characters.begin() + 1, characters.begin() + 3);
    EXPECT_TRUE(controller->IsGoingToWin(rest));
}

TEST_F(StackLevelControllerTest, CharactersReleasedByABoxCountOnceTheyAreOut) {
    Play({{"X R"}}, {{Int2(0, 0), {"G"}}});
    auto before = LiveCharacters();
    ASSERT_EQ(before.size(), 1u);
    EXPECT_TRUE(controller->IsGoingToWin(before));
    SendStack(1, 0);  // the box next to it opens
    EXPECT_FALSE(controller->IsGoingToWin(before)) << "the box's character is in play now";
}

}  // namespace stack_level_controller_test
