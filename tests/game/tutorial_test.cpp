// The tutorial hand: shown on the very first level, hidden by the first tap that sends a
// character, shown again when level 0 is loaded again, never shown elsewhere.
#include <gtest/gtest.h>

#include "engine/prefs/PrefsStore.h"
#include "framework/input/PlayerController.h"
#include "framework/level/LevelLoader.h"
#include "game/TutoFinger.h"
#include "game/support/StackPuzzleWorld.h"

namespace tutorial_test {

using stack_test::StackPuzzleWorld;

class TutorialHandTest : public ::testing::Test {
protected:
    // The saved level index is set before the hand's first frame.
    void StartOn(int globalIndex) {
        engine::PrefsStore::Instance().SetInt(_LMR::LevelLoader::kGlobalLevelIndexKey, globalIndex);
        hand = world.scene.CreateObject("TutorialHand");
        hand->AddComponent<TutoFinger>();
        world.Begin();
        level = world.Level("Level", {world.Part({{".R.", "BBB", "..."}})});
        world.Load(level);
    }

    void SetIndex(int globalIndex) {
        engine::PrefsStore::Instance().SetInt(_LMR::LevelLoader::kGlobalLevelIndexKey, globalIndex);
    }

    StackPuzzleWorld world;
    engine::GameObject* hand = nullptr;
    const _LMR::LevelData* level = nullptr;
};

TEST_F(TutorialHandTest, ShowsOnTheFirstLevelUntilATapSendsACharacter) {
    StartOn(0);
    EXPECT_TRUE(hand->ActiveSelf());
    world.Tap(1, 2);  // blocked: nothing sent
    world.Step();
    EXPECT_TRUE(hand->ActiveSelf());
    world.Tap(0, 1);
    EXPECT_FALSE(hand->ActiveSelf());

    // Playing level 0 again (a restart after a loss) brings it back.
    world.Load(level);
    EXPECT_TRUE(hand->ActiveSelf());
    world.Tap(2, 1);
    EXPECT_FALSE(hand->ActiveSelf());
}

TEST_F(TutorialHandTest, NeverShowsOnAnotherLevel) {
    StartOn(3);
    EXPECT_FALSE(hand->ActiveSelf());
    world.Load(level);
    EXPECT_FALSE(hand->ActiveSelf());
}

TEST_F(TutorialHandTest, LoadingAnotherLevelLeavesAShowingHandShowing) {
    StartOn(0);
    ASSERT_TRUE(hand->ActiveSelf());
    SetIndex(1);
    world.Load(level);
    EXPECT_TRUE(hand->ActiveSelf());
}

TEST_F(TutorialHandTest, HiddenHandDoesNotListenForTaps) {
    StartOn(0);
    world.Tap(0, 1);
    ASSERT_FALSE(hand->ActiveSelf());
    SetIndex(1);
    world.Load(level);
    EXPECT_FALSE(hand->ActiveSelf());
    SetIndex(0);
    world.Load(level);
    EXPECT_TRUE(hand->ActiveSelf());
}

TEST_F(TutorialHandTest, DestroyedHandNoLongerHearsLevelLoads) {
    StartOn(0);
    const int loadListeners = _LMR::LevelLoader::OnLoadLevelData.SubscriberCount();
    const int inputListeners = _LMR::PlayerController::OnSucceedFirstInput.SubscriberCount();
    world.scene.Destroy(hand);
    world.Step();  // freed at the end of the frame
    EXPECT_EQ(_LMR::LevelLoader::OnLoadLevelData.SubscriberCount(), loadListeners - 1);
    EXPECT_EQ(_LMR::PlayerController::OnSucceedFirstInput.SubscriberCount(), inputListeners - 1);
    world.Load(level);
    world.Tap(0, 1);
    EXPECT_FALSE(world.CellAt(0, 1)->HasEntity());
}

}  // namespace tutorial_test
