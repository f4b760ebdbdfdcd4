// The stack character: setup and facing, readiness and its looks, the tap with its path check,
// walking (towers keep their shape, one path point per frame), the jumps and their queue, and the
// reset when a character goes back to the pool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "framework/data/GridEntitySpawnData.h"
#include "framework/pathfinding/Pathfinding.h"
#include "game/support/StackPuzzleWorld.h"

namespace stack_character_test {

using engine::Vec3;
using stack_test::StackPuzzleWorld;
using stack_test::WorldOptions;

// Compares by distance, the limit included, and serves both positions and unit direction vectors.
bool Near(Vec3 a, Vec3 b, float eps = 1e-3f) { return glm::length(a - b) <= eps; }

// Path nodes are shifted by one against the cells: cell (1, 1) is node (2, 2). That leaves room
// for the row in front of the board, where cell (1, -1) is node (2, 0). A missing node counts as
// blocked.
bool NodeWalkable(int cellX, int cellY) {
    _LMR::PathNode* node = _LMR::Pathfinding::Instance()->GetNode(cellX + 1, cellY + 1);
    return node != nullptr && node->isWalkable;
}

class StackCharacterTest : public ::testing::Test {
protected:
    // The options come through the constructor because the world is a member and is built before
    // SetUp runs. The default lets the test framework create the fixture without arguments.
    explicit StackCharacterTest(WorldOptions options = {}) : world(options) {}
    void SetUp() override { world.Begin(); }

    // Loads a level of one part. The outer list holds the layers, bottom first, and each layer
    // lists its rows from the highest y down to y 0.
    void LoadSingle(const std::vector<std::vector<std::string>>& layers) {
        world.Load(world.Level("Level", {world.Part(layers)}));
    }

    StackPuzzleWorld world;
};

// ---- Setup, facing and looks ----

TEST_F(StackCharacterTest, FreshCharacterIsReadyClickableAndFacesTheCamera) {
    LoadSingle({{"...", ".R.", "..."}});
    StackCharacter* c = world.At(1, 1);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->IsReady());
    EXPECT_TRUE(c->CanBeClicked());
    EXPECT_FALSE(c->CanJump());
    EXPECT_FALSE(c->IsArrivedInBox());
    EXPECT_FALSE(c->IsUnstacked());
    EXPECT_TRUE(Near(c->transform().Forward(), Vec3(0, 0, -1)));
    EXPECT_EQ(c->Type(), world.Type('R'));
    EXPECT_EQ(c->Visual()->Animator()->TriggerCount("FromOtherEntity"), 0);
}

TEST_F(StackCharacterTest, CharacterOutOfAPipeTurnsAwayFromItAndPlaysItsArrival) {
    LoadSingle({{"...", "...", "..."}});
    // The last argument is the direction the character comes out in, not a cell. Its right axis is
    // the opposite: (1, 0) on the board gives (-1, 0, 0) in the world.
    auto* c = world.levelController->SpawnEntity(world.Type('B'), engine::Int2(1, 1), 0, true, engine::Int2(1, 0));
    auto* character = dynamic_cast<StackCharacter*>(c);
    ASSERT_NE(character, nullptr);
    EXPECT_TRUE(Near(character->transform().Right(), Vec3(-1, 0, 0)));
    EXPECT_EQ(character->Visual()->Animator()->TriggerCount("FromOtherEntity"), 1);

    // Spawned without the source arguments, it takes the default facing and its arrival trigger
    // stays at zero.
    auto* fromBox =
        dynamic_cast<StackCharacter*>(world.levelController->SpawnEntity(world.Type('B'), engine::Int2(0, 0)));
    ASSERT_NE(fromBox, nullptr);
    EXPECT_TRUE(Near(fromBox->transform().Forward(), Vec3(0, 0, -1)));
    EXPECT_EQ(fromBox->Visual()->Animator()->TriggerCount("FromOtherEntity"), 0);
}

TEST_F(StackCharacterTest, BlockedStackShowsItsInactiveLookAtItsInactiveHeights) {
    // Both gaps are set before the load, since the heights are worked out from them. They differ
    // so that the two looks can be told apart by height.
    world.grid->gridCellActiveEntityGapSize = 1.0f;
    world.grid->gridCellInactiveEntityGapSize = 0.5f;
    // (1, 2) sits behind a full row: not ready. Two layers.
    LoadSingle({{".R.", "BBB", "..."}, {".G.", "...", "..."}});
    StackCharacter* bottom = world.At(1, 2, 0);
    StackCharacter* top = world.At(1, 2, 1);
    ASSERT_NE(top, nullptr);
    EXPECT_FALSE(bottom->IsReady());
    EXPECT_FALSE(top->IsReady());
    // Layer 1 times the inactive gap of 0.5. The bottom character is at height 0 in either state,
    // so only the top one can show the difference.
    EXPECT_FLOAT_EQ(top->transform().LocalPosition().y, 0.5f);
    EXPECT_FALSE(top->Visual()->ReadyVisual()->ActiveSelf());
    EXPECT_TRUE(top->Visual()->InactiveVisual()->ActiveSelf());
    EXPECT_FALSE(top->Visual()->Animator()->GetBool("IsReady"));
    // The blues have the empty front row before them, so they can leave while the red behind them
    // cannot.
    EXPECT_TRUE(world.At(0, 1)->IsReady());

    // Ready again: the active height and look.
    top->SetIsReady(true);
    // Layer 1 times the active gap of 1. Readiness is forced by hand here; the stack is still
    // walled in.
    EXPECT_FLOAT_EQ(top->transform().LocalPosition().y, 1.0f);
    EXPECT_TRUE(top->Visual()->ReadyVisual()->ActiveSelf());
    EXPECT_FALSE(top->Visual()->InactiveVisual()->ActiveSelf());
    EXPECT_TRUE(top->Visual()->Animator()->GetBool("IsReady"));
}

TEST_F(StackCharacterTest, SettingTheSameReadinessResetsTheHeightButLeavesTheAnimationAlone) {
    LoadSingle({{"...", ".R.", "..."}, {"...", ".B.", "..."}});
    StackCharacter* top = world.At(1, 1, 1);
    engine::Animator* animator = top->Visual()->Animator();
    const int calls = animator->CallCount();
    // A height that no layer has, so that the reset by SetIsReady can be seen.
    top->transform().SetLocalPosition(Vec3(0.0f, 7.0f, 0.0f));
    top->SetIsReady(true);  // already ready, ready model showing
    EXPECT_FLOAT_EQ(top->transform().LocalPosition().y, top->ActiveOffsetY());
    EXPECT_EQ(animator->CallCount(), calls);

    // The ready model hidden by hand: the same value now tells the animation.
    top->Visual()->ReadyVisual()->SetActive(false);
    top->SetIsReady(true);
    // The animator is left alone only if the value is unchanged and the ready model is already
    // showing. With the model hidden, the same value makes one call.
    EXPECT_EQ(animator->CallCount(), calls + 1);
    EXPECT_TRUE(top->Visual()->ReadyVisual()->ActiveSelf());
}

TEST_F(StackCharacterTest, ShadowOnTheBoneShowsOnlyWhileReady) {
    LoadSingle({{"...", ".R.", "..."}});
    StackCharacter* c = world.At(1, 1);
    // The shadow hangs under a bone of the animated model, so it is looked up through the animator
    // and not on the character itself.
    engine::Transform* shadow = c->Visual()->Animator()->transform().Find("Spine")->Find("Shadow");
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->gameObject().ActiveSelf());
    c->SetIsReady(false);
    EXPECT_FALSE(shadow->gameObject().ActiveSelf());
}

// ---- The tap ----

TEST_F(StackCharacterTest, TowerWalksAsOneAndFreesItsCellOnlyWhenTheBottomLeaves) {
    LoadSingle({{"...", ".R.", "..."}, {"...", ".G.", "..."}, {"...", ".B.", "..."}});
    StackCharacter* bottom = world.At(1, 1, 0);
    StackCharacter* middle = world.At(1, 1, 1);
    StackCharacter* top = world.At(1, 1, 2);
    ASSERT_NE(top, nullptr);
    EXPECT_FALSE(NodeWalkable(1, 1));

    // The layers are sent top first, the order a player's tap uses. Each leaves the cell's list at
    // once, so the count goes from 3 to 2.
    ASSERT_TRUE(top->TryToInteract());
    EXPECT_EQ(world.CellAt(1, 1)->Entities().size(), 2u);  // it left at once
    EXPECT_FALSE(NodeWalkable(1, 1));
    ASSERT_TRUE(middle->TryToInteract());
    EXPECT_FALSE(NodeWalkable(1, 1));
    ASSERT_TRUE(bottom->TryToInteract());
    // The node opens only when the last character has left; with one still standing there, others
    // may not path through the cell.
    EXPECT_TRUE(NodeWalkable(1, 1));
    EXPECT_FALSE(world.CellAt(1, 1)->HasEntity());
    // Sent once only.
    EXPECT_FALSE(top->TryToInteract());

    // Walking: same ground position, each at its own height.
    world.Step(5);
    ASSERT_TRUE(bottom->IsMoving());
    const Vec3 b = bottom->transform().Position();
    const Vec3 m = middle->transform().Position();
    const Vec3 t = top->transform().Position();
    // Height is zeroed on both sides to compare the ground position alone. The heights are checked
    // separately, at 1 and 2 above the bottom.
    EXPECT_TRUE(Near(Vec3(b.x, 0, b.z), Vec3(m.x, 0, m.z)));
    EXPECT_TRUE(Near(Vec3(b.x, 0, b.z), Vec3(t.x, 0, t.z)));
    EXPECT_NEAR(m.y - b.y, 1.0f, 1e-4f);
    EXPECT_NEAR(t.y - b.y, 2.0f, 1e-4f);
    EXPECT_EQ(bottom->Visual()->Animator()->GetBool("IsMoving"), true);
}

TEST_F(StackCharacterTest, TapIsRefusedWithNothingChangedWhenThePathSearchFailsNow) {
    LoadSingle({{"...", "...", ".R."}});
    StackCharacter* c = world.At(1, 0);
    ASSERT_TRUE(c->IsReady());
    // The exit's node is closed after readiness was computed.
    world.grid->SetCellWalkableTo(engine::Int2(1, -1), false);
    // Capturing starts just before the tap, so the single warning counted is the one from the
    // refused path.
    engine::LogCapture log;
    EXPECT_FALSE(c->TryToInteract());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(c->CanBeClicked());
    EXPECT_TRUE(c->IsReady());
    EXPECT_EQ(world.At(1, 0), c);
    // The refused character still stands in its cell, so its own node must stay blocked for
    // everyone else.
    EXPECT_FALSE(NodeWalkable(1, 0));
    world.Step(10);
    EXPECT_FALSE(c->IsMoving());
    EXPECT_TRUE(Near(c->transform().Position(), world.CellAt(1, 0)->transform().Position()));

    // The way open again: the same character goes.
    world.grid->SetCellWalkableTo(engine::Int2(1, -1), true);
    // Readiness is not worked out again in between: the refusal left the character ready, and the
    // tap makes its own path search.
    EXPECT_TRUE(c->TryToInteract());
    EXPECT_TRUE(world.StepUntilIdle());
    EXPECT_TRUE(c->IsUnstacked());
}

TEST_F(StackCharacterTest, NotReadyCharacterRefusesTheTap) {
    LoadSingle({{".R.", "BBB", "..."}});
    StackCharacter* c = world.At(1, 2);
    EXPECT_FALSE(c->TryToInteract());
    // Being clickable is separate from being ready. The flag drops when the character is sent, so
    // a refused tap leaves it set.
    EXPECT_TRUE(c->CanBeClicked());
    EXPECT_EQ(world.At(1, 2), c);
}

// ---- Walking ----

class FastCharacterTest : public StackCharacterTest {
protected:
    // At this speed one frame's distance spans several path points, which is the case the next
    // test needs.
    FastCharacterTest() : StackCharacterTest(WorldOptions{.speed = 1000.0f}) {}
};

TEST_F(FastCharacterTest, StopsOnEveryPathPointEvenWhenFastEnoughToCrossSeveral) {
    // From the back corner: a path with turns, smoothed into many points.
    LoadSingle({{"R....", ".....", "....."}});
    StackCharacter* c = world.At(0, 2);
    ASSERT_TRUE(c->TryToInteract());
    const int points = c->RemainingPathPoints();
    ASSERT_GT(points, 4);
    // A copy of the path, to compare with the character's place frame by frame while the walk uses
    // up its points.
    const std::vector<Vec3> path = *c->LastPath();
    for (int i = 0; i < points; ++i) {
        world.Step();
        // One point is used up per frame whatever the speed. With 10 points, 9 remain after the
        // first step and 0 after the tenth.
        ASSERT_EQ(c->RemainingPathPoints(), points - 1 - i);
        const Vec3 p = path[static_cast<size_t>(i)];
        const Vec3 at = c->transform().Position();
        EXPECT_TRUE(Near(Vec3(at.x, 0, at.z), Vec3(p.x, 0, p.z))) << "point " << i;
    }
    // Reaching the last point does not end the walk in the same frame; one more step is needed
    // before IsMoving turns false.
    world.Step();
    EXPECT_FALSE(c->IsMoving());
}

TEST_F(StackCharacterTest, WalkEndsOnTheSmoothedPathsLastPointAndTurnsToTheCamera) {
    LoadSingle({{"R....", ".....", "....."}});
    StackCharacter* c = world.At(0, 2);
    ASSERT_TRUE(c->TryToInteract());
    const Vec3 last = c->LastPath()->back();
    ASSERT_TRUE(world.StepUntil([&] { return !c->IsMoving(); }));
    const Vec3 at = c->transform().Position();
    EXPECT_TRUE(Near(Vec3(at.x, 0, at.z), Vec3(last.x, 0, last.z)));
    // The turn to the camera goes on after the walk has stopped, so it gets 0.3 seconds and a
    // wider tolerance.
    world.StepSeconds(0.3f);
    EXPECT_TRUE(Near(c->transform().Forward(), Vec3(0, 0, -1), 1e-2f));
}

// The trip in order, with its two announcements: ReachedExit once, at the stop, before the slot is
// granted; Landed once, after the landing and the opening.
TEST_F(StackCharacterTest, TripGoesThroughItsStatesInOrderAndAnnouncesTheExitAndTheLanding) {
    LoadSingle({{"R....", ".....", "....."}});
    StackCharacter* c = world.At(0, 2);
    std::vector<TripState> seen;
    std::vector<std::string> announced;
    engine::Connection exit = StackCharacter::ReachedExit.Connect([&](StackCharacter& who) {
        // The event is shared by all characters, so the handler ignores any other than the one
        // followed.
        if (&who != c) return;
        announced.push_back("exit");
        // The stack manager listened first and, its row idle, granted a slot inside the raise.
        EXPECT_EQ(who.Trip(), TripState::SlotGranted);
        EXPECT_FALSE(who.IsMoving());
    });
    engine::Connection landed = StackCharacter::Landed.Connect([&](StackCharacter& who) {
        if (&who != c) return;
        announced.push_back("landed");
        EXPECT_TRUE(who.IsArrivedInBox());
        EXPECT_TRUE(who.IsUnstacked());
    });
    EXPECT_EQ(c->Trip(), TripState::InCell);
    ASSERT_TRUE(c->TryToInteract());
    // The frame limit makes a stuck trip fail in the comparison below instead of looping forever.
    for (int frame = 0; frame < 600 && c->Trip() != TripState::InRow; ++frame) {
        // Notes a state only when it differs from the last one noted. States are sampled between
        // frames, so one that comes and goes within a step is not recorded.
        if (seen.empty() || seen.back() != c->Trip()) seen.push_back(c->Trip());
        world.Step();
    }
    // The loop stops as soon as the state is InRow, before noting it, so the final state is added
    // here.
    seen.push_back(c->Trip());
    // Granted at once by an idle row, so SlotGranted and AtExit pass within one routine step.
    EXPECT_EQ(seen,
              (std::vector<TripState>{TripState::Walking, TripState::Jumping, TripState::Landed, TripState::InRow}));
    EXPECT_EQ(announced, (std::vector<std::string>{"exit", "landed"}));
    EXPECT_EQ(world.stackManager->CurrentStack(), (std::vector<StackCharacter*>{c}));
}

TEST_F(StackCharacterTest, ATurnedAwayCharacterStaysAtTheExitAndNeverJumps) {
    LoadSingle({{"R....", ".....", "....."}});
    StackCharacter* c = world.At(0, 2);
    world.stackManager->LosePreparation();  // a lost level admits nobody
    ASSERT_TRUE(c->TryToInteract());
    ASSERT_TRUE(world.StepUntil([&] { return !c->IsMoving(); }));
    // The walk has ended already; the extra frames give a late slot or jump the time to show
    // itself.
    world.Step(30);
    EXPECT_EQ(c->Trip(), TripState::TurnedAway);
    EXPECT_FALSE(c->CanJump());
    EXPECT_EQ(c->QueuedJumpCount(), 0);
    EXPECT_TRUE(world.stackManager->CurrentStack().empty());
}

// ---- Jumps ----

TEST_F(StackCharacterTest, SlotChangeDuringTheMainJumpLandsInTheOldSlotThenHopsToTheNewOne) {
    LoadSingle({{"...", "...", ".R."}});
    StackCharacter* c = world.At(1, 0);
    std::vector<std::pair<int, Vec3>> landings;
    // Records the index and the character's position at the moment of landing, as the position
    // changes again with the next hop.
    StackCharacter::JumpSucceed.Subscribe([&](int index) { landings.emplace_back(index, c->transform().Position()); });
    ASSERT_TRUE(c->TryToInteract());
    ASSERT_TRUE(world.StepUntil([&] { return c->QueuedJumpCount() == 1; }));
    EXPECT_EQ(c->WaypointIndex(), 0);
    world.Step(3);  // the main jump is playing
    ASSERT_FALSE(c->IsArrivedInBox());
    // The slot changes in mid-air. The running jump keeps its target and a second one is queued
    // behind it, which brings the count to 2.
    c->UpdateCellIndex(2, true);
    EXPECT_EQ(c->QueuedJumpCount(), 2);

    ASSERT_TRUE(world.StepUntil([&] { return c->IsArrivedInBox(); }));
    ASSERT_EQ(landings.size(), 1u);
    // The first landing is at slot 0 although the index is already 2.
    EXPECT_TRUE(Near(landings[0].second, world.SlotPosition(0)));
    ASSERT_TRUE(world.StepUntil([&] { return c->QueuedJumpCount() == 0; }));
    ASSERT_EQ(landings.size(), 2u);
    EXPECT_EQ(landings[1].first, 2);
    EXPECT_TRUE(Near(c->transform().Position(), world.SlotPosition(2)));
}

TEST_F(StackCharacterTest, SameSlotIndexOrdersNoJump) {
    LoadSingle({{"...", "...", ".R."}});
    StackCharacter* c = world.At(1, 0);
    ASSERT_TRUE(c->TryToInteract());
    ASSERT_TRUE(world.StepUntilIdle());
    // The character already stands in slot 0, so there is nothing to queue.
    c->UpdateCellIndex(0, true);
    EXPECT_EQ(c->QueuedJumpCount(), 0);
    // An index without a slot changes the index but plays nothing.
    c->UpdateCellIndex(world.options.slots, true);
    // Slots count from 0, so the number of slots is the first index past the end.
    EXPECT_EQ(c->QueuedJumpCount(), 0);
}

TEST_F(StackCharacterTest, SetDespawningCompletesBothQueuedJumpsAndEmptiesTheQueue) {
    LoadSingle({{"...", "...", ".R."}});
    StackCharacter* c = world.At(1, 0);
    ASSERT_TRUE(c->TryToInteract());
    ASSERT_TRUE(world.StepUntilIdle());
    std::vector<int> landings;
    StackCharacter::JumpSucceed.Subscribe([&](int index) { landings.push_back(index); });
    c->UpdateCellIndex(1, true);
    c->UpdateCellIndex(2, true);
    ASSERT_EQ(c->QueuedJumpCount(), 2);
    // One frame starts the first hop, so SetDespawning meets one jump under way and one still
    // waiting.
    world.Step();

    c->SetDespawning();
    EXPECT_TRUE(c->IsDespawning());
    EXPECT_EQ(c->QueuedJumpCount(), 0);
    // Both landings report 2, though the first hop was ordered for slot 1: the index is read on
    // landing, not when the jump is queued.
    EXPECT_EQ(landings, (std::vector<int>{2, 2}));
    EXPECT_TRUE(Near(c->transform().Position(), world.SlotPosition(2)));
    world.Step(30);
    // A tween left running would have moved the character or announced a third landing within
    // these frames.
    EXPECT_TRUE(Near(c->transform().Position(), world.SlotPosition(2)));
    EXPECT_EQ(landings.size(), 2u);
}

// ---- Back to the pool ----

TEST_F(StackCharacterTest, DespawnedCharacterForgetsItsTripAndComesBackClean) {
    LoadSingle({{"...", "...", ".R."}});
    StackCharacter* c = world.At(1, 0);
    ASSERT_TRUE(c->TryToInteract());
    ASSERT_TRUE(world.StepUntil([&] { return c->QueuedJumpCount() == 1; }));
    world.Step(2);  // mid-jump
    // Leaves the character with a running jump, a waiting hop and a changed slot index, so that
    // the reset has all of these to clear.
    c->UpdateCellIndex(3, true);

    world.levelController->DespawnEntity(c, true);
    world.Step();
    EXPECT_FALSE(c->gameObject().ActiveSelf());
    EXPECT_FALSE(c->IsMoving());
    EXPECT_FALSE(c->CanJump());
    EXPECT_FALSE(c->IsArrivedInBox());
    EXPECT_FALSE(c->IsUnstacked());
    EXPECT_FALSE(c->IsDespawning());
    EXPECT_EQ(c->QueuedJumpCount(), 0);
    EXPECT_FALSE(c->LastPath().has_value());
    // A tween still bound to the object would go on moving it after the pool has handed it out
    // again.
    EXPECT_FALSE(engine::TweenManager::Instance().IsTweening(c->gameObject()));

    // The pool hands the same object out again: it stands still in its new cell.
    auto* again =
        dynamic_cast<StackCharacter*>(world.levelController->SpawnEntity(world.Type('R'), engine::Int2(0, 2)));
    // The checks below mean something only if this is the same object, since a new one would be
    // clean anyway.
    ASSERT_EQ(again, c);
    EXPECT_TRUE(again->IsReady());
    EXPECT_TRUE(again->CanBeClicked());
    const Vec3 where = again->transform().Position();
    // Gives any leftover walk or jump routine sixty frames to move the character out of its new
    // cell.
    world.Step(60);
    EXPECT_TRUE(Near(again->transform().Position(), where));
    EXPECT_EQ(again->QueuedJumpCount(), 0);
    EXPECT_FALSE(again->IsArrivedInBox());
}

}  // namespace stack_character_test
