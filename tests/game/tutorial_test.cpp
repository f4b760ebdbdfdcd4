// The tutorial hand: shown on the very first level, hidden by the first tap that sends a
// character, shown again when level 0 is loaded again, never shown elsewhere. And the hand that
// shows the pointer in recordings.
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/data/GridLevelPartData.h"
#include "framework/level/LevelLoader.h"
#include "framework/level/PlayerController.h"
#include "framework/ui/AdsHandController.h"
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

// A part that names a cell to teach shows its hand on any level, over that cell's stack, at the
// template's height above a one-high stack, until a tap sends a character.
TEST_F(TutorialHandTest, APartThatTeachesACellShowsTheHandOverThatStackOnAnyLevel) {
    SetIndex(5);
    world.Begin();
    auto* part = const_cast<_LMR::GridLevelPartData*>(world.Part({{".R.", "BBB", "..."}, {"...", "B..", "..."}}));
    part->tutorialTap = engine::Int2(0, 1);
    world.Load(world.Level("Teaching", {part}));
    hand = world.scene.CreateObject("TutorialHand");  // as the part's tutorial prefab makes it
    hand->transform().SetPosition({0.0f, 0.8f, -1.0f});
    hand->AddComponent<TutoFinger>();
    world.Step();
    ASSERT_TRUE(hand->ActiveSelf());
    const engine::Vec3 top = world.At(0, 1, 1)->transform().Position();
    EXPECT_NEAR(hand->transform().Position().x, top.x, 1e-4f);
    EXPECT_NEAR(hand->transform().Position().z, top.z, 1e-4f);
    EXPECT_NEAR(hand->transform().Position().y, top.y + 0.8f, 1e-4f);
    world.Tap(1, 2);  // blocked: nothing sent
    world.Step();
    EXPECT_TRUE(hand->ActiveSelf());
    world.Tap(0, 1);
    EXPECT_FALSE(hand->ActiveSelf());
}

// Without a character on the taught cell the hand keeps to the first-level rule.
TEST_F(TutorialHandTest, ATaughtCellWithoutAStackLeavesTheHandHiddenElsewhere) {
    SetIndex(5);
    world.Begin();
    auto* part = const_cast<_LMR::GridLevelPartData*>(world.Part({{".R.", "BBB", "..."}}));
    part->tutorialTap = engine::Int2(0, 0);
    world.Load(world.Level("Teaching", {part}));
    hand = world.scene.CreateObject("TutorialHand");
    hand->AddComponent<TutoFinger>();
    world.Step();
    EXPECT_FALSE(hand->ActiveSelf());
}

}  // namespace tutorial_test

namespace tutorial_test {

// The recording hand follows the pointer and shrinks while the button is held.
class AdsHandTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        scene.MakeCurrent();
        engine::Input::Install(loop);
        engine::Canvas::SetScreenSize(engine::Vec2(540.0f, 960.0f));  // half the reference size
        canvasObject = scene.CreateObject("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        canvasObject->AddComponent<engine::RectTransform>();
    }
    void TearDown() override { engine::ResetProcessState(); }

    engine::RectTransform* AddRect(const char* name, engine::Transform* parent) {
        engine::GameObject* o = scene.CreateObject(name, parent);
        return o->AddComponent<engine::RectTransform>();
    }

    engine::Scene scene;
    engine::ManualClock clock{60.0f};
    engine::FrameLoop loop{scene, clock};
    engine::GameObject* canvasObject = nullptr;
};

TEST_F(AdsHandTest, HandSitsOnThePointerAndShrinksWhileTheButtonIsHeld) {
    // The hand inside a panel that is moved and scaled, so its units are not pixels.
    engine::RectTransform* panel = AddRect("Panel", &canvasObject->transform());
    panel->SetAnchoredPosition(engine::Vec2(120.0f, -80.0f));
    panel->transform().SetLocalScale(engine::Vec3(2.0f, 2.0f, 1.0f));
    engine::RectTransform* handRect = AddRect("Hand", &panel->transform());
    handRect->transform().SetLocalScale(engine::Vec3(1.2f, 1.2f, 1.0f));
    auto* controller = canvasObject->AddComponent<_LMR::AdsHandController>();
    controller->hand = handRect;

    engine::Input::QueuePointerMove(engine::Vec2(100.0f, 700.0f));
    loop.Step();
    EXPECT_NEAR(handRect->ScreenPosition().x, 100.0f, 1e-2f);
    EXPECT_NEAR(handRect->ScreenPosition().y, 700.0f, 1e-2f);
    EXPECT_EQ(controller->HandDefaultScale(), engine::Vec3(1.2f, 1.2f, 1.0f));
    EXPECT_EQ(handRect->transform().LocalScale(), engine::Vec3(1.2f, 1.2f, 1.0f));

    engine::Input::QueuePointerDown(engine::Vec2(300.0f, 200.0f));
    loop.Step();
    EXPECT_NEAR(handRect->ScreenPosition().x, 300.0f, 1e-2f);
    EXPECT_NEAR(handRect->ScreenPosition().y, 200.0f, 1e-2f);
    EXPECT_EQ(handRect->transform().LocalScale(), controller->fingerDownScale);

    engine::Input::QueuePointerUp(engine::Vec2(300.0f, 200.0f));
    loop.Step();
    EXPECT_EQ(handRect->transform().LocalScale(), engine::Vec3(1.2f, 1.2f, 1.0f));
}

TEST_F(AdsHandTest, HandDirectlyUnderTheCanvasFollowsInCanvasUnits) {
    engine::RectTransform* handRect = AddRect("Hand", &canvasObject->transform());
    auto* controller = canvasObject->AddComponent<_LMR::AdsHandController>();
    controller->hand = handRect;
    engine::Input::QueuePointerMove(engine::Vec2(50.0f, 900.0f));
    loop.Step();
    EXPECT_NEAR(handRect->ScreenPosition().x, 50.0f, 1e-2f);
    EXPECT_NEAR(handRect->ScreenPosition().y, 900.0f, 1e-2f);
}

}  // namespace tutorial_test
