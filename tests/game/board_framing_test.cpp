// The exit, the slot row and the camera follow the size of each level part's board.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "framework/data/GridLevelPartData.h"
#include "framework/feedback/CameraTargetPoints.h"
#include "framework/level/GameManager.h"
#include "framework/level/LevelController.h"
#include "game/StackBoardFraming.h"

using namespace engine;

namespace {

// Wires a framing to a camera, an exit, seven slots and four corner markers, all plain objects,
// before the scene begins. LayOut() or a raised level part then moves them, and the tests check
// positions directly or project the framing's bounds through the camera. Events such as
// OnLoadLevelPart are raised on the class and not on an object, so process state is reset before
// and after each test.
class BoardFramingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessState();
        GameObject* cameraObject = scene.CreateObject("camera");
        camera = cameraObject->AddComponent<Camera>();
        camera->SetFieldOfView(42.0f);
        framing = scene.CreateObject("framing")->AddComponent<StackBoardFraming>();
        framing->camera = camera;
        exit = scene.CreateObject("exit");
        framing->mainWayPoint = exit;
        for (int i = 0; i < 7; ++i) framing->slots.emplace_back(scene.CreateObject("slot"));
        GameObject* markers = scene.CreateObject("markers");
        points = markers->AddComponent<_LMR::CameraTargetPoints>();
        points->bottomLeft = scene.CreateObject("bl");
        points->topLeft = scene.CreateObject("tl");
        points->bottomRight = scene.CreateObject("br");
        points->topRight = scene.CreateObject("tr");
        framing->targetPoints = points;
        scene.Begin();
    }
    void TearDown() override { ResetProcessState(); }
    ManualClock clock{60.0f};

    // Every corner of the board and the row, at the ground and at figure height, is on screen.
    void ExpectAllVisible() {
        for (float y : {0.0f, framing->settings.figureHeight})
            for (float x : {framing->BoundsMin().x, framing->BoundsMax().x})
                for (float z : {framing->BoundsMin().z, framing->BoundsMax().z}) {
                    Vec3 s = camera->WorldToScreenPoint({x, y, z});
                    // A point behind the camera can still project to coordinates within the
                    // screen, so the depth has to be checked as well.
                    EXPECT_GT(s.z, 0.0f);
                    EXPECT_GE(s.x, 0.0f);
                    EXPECT_LE(s.x, static_cast<float>(camera->PixelWidth()));
                    EXPECT_GE(s.y, 0.0f);
                    EXPECT_LE(s.y, static_cast<float>(camera->PixelHeight()));
                }
    }

    Scene scene;
    Camera* camera = nullptr;
    StackBoardFraming* framing = nullptr;
    GameObject* exit = nullptr;
    _LMR::CameraTargetPoints* points = nullptr;
};

TEST_F(BoardFramingTest, ExitSitsOnTheFrontBorderRowAndTheSlotsInFrontOfIt) {
    struct Case {
        int w, h;
        Vec3 exit;
    };
    // Cells are 1 wide and the board is centred on the origin. The front edge lies at -h/2 and the
    // border row half a cell beyond: -3.5 - 0.5 = -4 for 5x7. An even width has no cell at x = 0,
    // so for 4x4 the exit takes the one left of the middle, -0.5.
    for (Case c :
         {Case{5, 7, {0.0f, 0.0f, -4.0f}}, Case{4, 4, {-0.5f, 0.0f, -2.5f}}, Case{3, 3, {0.0f, 0.0f, -2.0f}}}) {
        framing->LayOut(c.w, c.h);
        EXPECT_TRUE(Approximately(exit->transform().Position(), c.exit)) << c.w << "x" << c.h;
        float first = framing->slots.front()->transform().Position().x;
        float last = framing->slots.back()->transform().Position().x;
        // The row is centred on the board and not on the exit, also where the exit is at -0.5.
        EXPECT_NEAR(first, -last, 1e-4f);
        for (auto& slot : framing->slots) EXPECT_LT(slot->transform().Position().z, c.exit.z - 1.0f);
    }
}

TEST_F(BoardFramingTest, CameraFitsTheBoardAndRowOnPortraitScreens) {
    for (Int2 screen : {Int2(540, 960), Int2(540, 1170), Int2(1080, 2520)}) {
        camera->SetViewport(screen.x, screen.y);
        for (Int2 board : {Int2(3, 3), Int2(7, 8)}) {
            framing->LayOut(board.x, board.y);
            ExpectAllVisible();
            // Fitted, not merely far away: moving 15% closer loses part of the picture.
            Vec3 pos = camera->transform().Position();
            Vec3 center = (framing->BoundsMin() + framing->BoundsMax()) * 0.5f;
            // Scaling the offset from the centre keeps the view direction and changes only the
            // distance. One ground corner off screen is enough to prove the fit is tight; the next
            // LayOut() places the camera again.
            camera->transform().SetPosition(center + (pos - center) * 0.85f);
            bool allIn = true;
            for (float x : {framing->BoundsMin().x, framing->BoundsMax().x})
                for (float z : {framing->BoundsMin().z, framing->BoundsMax().z}) {
                    Vec3 s = camera->WorldToScreenPoint({x, 0.0f, z});
                    allIn &= s.x >= 0 && s.x <= screen.x && s.y >= 0 && s.y <= screen.y;
                }
            EXPECT_FALSE(allIn) << screen.x << "x" << screen.y;
        }
    }
}

TEST_F(BoardFramingTest, CornerMarkersFollowTheBoard) {
    framing->LayOut(5, 7);
    auto corners = points->Points();  // top-left, top-right, bottom-left, bottom-right
    ASSERT_EQ(corners.size(), 4u);
    // The top markers sit on the back edge of the board, 7 / 2 = 3.5. The bottom ones lie beyond
    // the slot row, so the marked area holds the row too.
    EXPECT_NEAR(corners[0].z, 3.5f, 1e-4f);
    EXPECT_LT(corners[2].z, framing->slots.front()->transform().Position().z);
    EXPECT_NEAR(corners[1].x, -corners[0].x, 1e-4f);
}

TEST_F(BoardFramingTest, ResizeRefitsTheCamera) {
    FrameLoop loop(scene, clock);
    camera->SetViewport(540, 960);
    framing->LayOut(6, 6);
    Vec3 before = camera->transform().Position();
    camera->SetViewport(540, 1260);
    // LayOut() is not called again: the frame itself has to notice the new viewport.
    loop.Step();
    EXPECT_FALSE(Approximately(before, camera->transform().Position()));
    ExpectAllVisible();
}

// The framing fits again when what it frames by changes, and only then: a settled frame asks the
// bars nothing.
TEST_F(BoardFramingTest, TheFramingFollowsEachChangeAndIsLeftAloneBetween) {
    FrameLoop loop(scene, clock);
    camera->SetViewport(540, 960);
    Vec2 insets{60.0f, 120.0f};
    int asked = 0;
    // insets.x is the height kept free at the bottom and insets.y at the top, in pixels. The
    // counter shows when the framing asks for them.
    framing->screenInsets = [&] {
        ++asked;
        return insets;
    };
    _LMR::GridLevelPartData part("part");
    part.width = 5;
    part.height = 5;
    _LMR::LevelController::OnLoadLevelPart.Raise(nullptr, &part, 0);
    loop.Step();

    // Every corner on screen, and inside the band the bars leave free.
    auto expectInBand = [&](const char* what) {
        const float h = static_cast<float>(camera->PixelHeight());
        for (float y : {0.0f, framing->settings.figureHeight})
            for (float x : {framing->BoundsMin().x, framing->BoundsMax().x})
                for (float z : {framing->BoundsMin().z, framing->BoundsMax().z}) {
                    Vec3 s = camera->WorldToScreenPoint({x, y, z});
                    // Screen y grows upwards from the bottom. With insets of 60 and 120 on a 960
                    // high screen the band runs from 60 to 840, give or take half a pixel. insets
                    // is captured by reference, so a change made just before is already in force.
                    EXPECT_GE(s.y, insets.x - 0.5f) << what;
                    EXPECT_LE(s.y, h - insets.y + 0.5f) << what;
                    EXPECT_GE(s.x, 0.0f) << what;
                    EXPECT_LE(s.x, static_cast<float>(camera->PixelWidth())) << what;
                }
    };
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The changes build on each other, so their order matters: the bar changes at the end run with
    // the 3x3 board, nine slots and the 900x1260 screen left by those before.
    const std::vector<Change> changes = {
        {"a part with a bigger board",
         [&] {
             part.width = 7;
             part.height = 9;
             _LMR::LevelController::OnLoadLevelPart.Raise(nullptr, &part, 1);
         }},
        {"two more slots in the row",
         [&] {
             part.width = part.height = 3;  // a board narrower than the row
             framing->LayOut(3, 3);
             loop.Step();
             for (int i = 0; i < 2; ++i) framing->slots.emplace_back(scene.CreateObject("slot"));
             framing->Refit();
         }},
        {"a taller screen", [&] { camera->SetViewport(540, 1260); }},
        {"a wider screen", [&] { camera->SetViewport(900, 1260); }},
        {"a taller top bar after a change of state",
         [&] {
             insets.y = 300.0f;
             _LMR::GameManager::GameStateChanged.Raise(_LMR::GameState::Home);
         }},
        {"a taller bottom bar shown with the next part",
         [&] {
             insets.x = 250.0f;
             // The part still has its 3x3 board, so the camera can only move here because the
             // insets are read again.
             _LMR::LevelController::OnLoadLevelPart.Raise(nullptr, &part, 2);
         }},
    };
    for (const Change& change : changes) {
        // Three frames let the previous change settle before the counter is cleared; the next 30
        // must not ask at all. After the change a single frame has to be enough.
        for (int i = 0; i < 3; ++i) loop.Step();
        asked = 0;
        for (int i = 0; i < 30; ++i) loop.Step();
        EXPECT_EQ(asked, 0) << "settled before " << change.what;

        const Vec3 before = camera->transform().Position();
        change.make();
        loop.Step();
        EXPECT_FALSE(Approximately(before, camera->transform().Position())) << change.what;
        expectInBand(change.what);
    }
    const float first = framing->slots.front()->transform().Position().x;
    EXPECT_NEAR(first, -framing->slots.back()->transform().Position().x, 1e-4f) << "the longer row is centred again";
    // Nine slots have eight spaces between them, four on each side of the middle slot at x = 0.
    EXPECT_NEAR(first, -4.0f * framing->settings.slotSpacing, 1e-4f) << "nine slots, the first four spaces left";
}

}  // namespace
