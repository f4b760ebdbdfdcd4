// The camera controller's references, the corner markers placed on a box's corners, and objects
// that spin about an axis of their own.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "framework/feedback/AutoRotate.h"
#include "framework/feedback/CameraController.h"
#include "framework/feedback/CameraTargetPoints.h"
#include "support/GlmPrinters.h"

using namespace _LMR;
using engine::Vec3;

namespace {

// Comparing by distance lets one tolerance cover all three axes. The actual position is streamed
// out because a failed distance alone would not tell which coordinate is off.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, 1e-4f)
        << "at " << actual.x << ", " << actual.y << ", " << actual.z;
}

class CameraFramingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before any object is created and is repeated in TearDown, so
        // process-wide state such as the controller instance does not pass from one test to the
        // next.
        engine::ResetProcessState();
        engine::GameObject* rig = scene.CreateObject("CameraRig");
        // The markers hang under a moved and turned parent: they are placed in world space anyway.
        rig->transform().SetPosition({5.0f, 2.0f, -3.0f});
        rig->transform().SetEulerAngles({0.0f, 30.0f, 0.0f});
        points = rig->AddComponent<CameraTargetPoints>();
        points->bottomLeft = scene.CreateObject("BottomLeft", &rig->transform());
        points->topLeft = scene.CreateObject("TopLeft", &rig->transform());
        points->bottomRight = scene.CreateObject("BottomRight", &rig->transform());
        points->topRight = scene.CreateObject("TopRight", &rig->transform());
        camera = scene.CreateObject("GameCamera")->AddComponent<engine::Camera>();
        controller = scene.CreateObject("CameraController")->AddComponent<CameraController>();
        controller->camera = camera;
        controller->cameraTargetPoints = points;
        // The references are all set before this first frame, so nothing that runs in it meets a
        // half-filled controller.
        loop.Step();
    }
    void TearDown() override { engine::ResetProcessState(); }

    engine::ManualClock clock{10.0f};
    engine::Scene scene;
    // The loop is built from the scene and the clock, so it must stay declared after both: members
    // are constructed in the order they are declared.
    engine::FrameLoop loop{scene, clock};
    CameraTargetPoints* points = nullptr;
    engine::Camera* camera = nullptr;
    CameraController* controller = nullptr;
};

TEST_F(CameraFramingTest, ControllerHandsOutTheSceneCameraAndItsMarkers) {
    EXPECT_EQ(CameraController::Instance(), controller);
    EXPECT_EQ(controller->Camera(), camera);
    EXPECT_EQ(controller->TargetPoints(), points);
}

TEST_F(CameraFramingTest, MarkersGoOnTheBoxCornersOnTheGround) {
    // Top and bottom mean the far and near z, not height. Top-left takes the smaller x and the
    // larger z, giving (-2, 0, 4). The box's own heights, 0.5 and 2, are dropped in favour of y =
    // 0.
    points->SetTargetPointPositions(Box3{{-2.0f, 0.5f, -1.0f}, {3.0f, 2.0f, 4.0f}});
    ExpectNear(points->topLeft->transform().Position(), {-2.0f, 0.0f, 4.0f});
    ExpectNear(points->topRight->transform().Position(), {3.0f, 0.0f, 4.0f});
    ExpectNear(points->bottomLeft->transform().Position(), {-2.0f, 0.0f, -1.0f});
    ExpectNear(points->bottomRight->transform().Position(), {3.0f, 0.0f, -1.0f});

    const auto list = points->Points();
    // This has to stop the test on failure, because the lines below index the list.
    ASSERT_EQ(list.size(), 4u);
    ExpectNear(list[0], {-2.0f, 0.0f, 4.0f});   // top-left
    ExpectNear(list[1], {3.0f, 0.0f, 4.0f});    // top-right
    ExpectNear(list[2], {-2.0f, 0.0f, -1.0f});  // bottom-left
    ExpectNear(list[3], {3.0f, 0.0f, -1.0f});   // bottom-right
}

TEST_F(CameraFramingTest, AMissingMarkerIsSkipped) {
    // A null marker must be passed over both when placing and when listing. The list closes the
    // gap, so an index does not name a fixed corner: bottom-left moves from place 2 to place 1.
    points->topRight = nullptr;
    points->SetTargetPointPositions(Box3{{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}});
    const auto list = points->Points();
    ASSERT_EQ(list.size(), 3u);
    ExpectNear(list[1], {0.0f, 0.0f, 0.0f});  // bottom-left follows top-left
}

class AutoRotateTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetProcessState(); }
    void TearDown() override { engine::ResetProcessState(); }

    engine::ManualClock clock{10.0f};
    engine::Scene scene;
    engine::FrameLoop loop{scene, clock};
};

TEST_F(AutoRotateTest, TurnsAtItsSpeedAboutAnAxisOfItsOwnSpace) {
    engine::GameObject* coin = scene.CreateObject("Coin");
    const engine::Quat start = engine::EulerToQuat({90.0f, 0.0f, 0.0f});  // tipped over
    coin->transform().SetRotation(start);
    auto* spin = coin->AddComponent<AutoRotate>();
    // If the axis were used without normalising, its length of 2 could distort the turn; the
    // expected value below uses the unit axis.
    spin->rotationAxis = {0.0f, 2.0f, 0.0f};  // the length does not matter
    loop.StepFrames(10);                      // one second at the default 90 degrees per second

    // Multiplying on the right applies the spin before the tipping, which makes it a turn about
    // the coin's own y axis. The reverse order would turn it about the world's y.
    const engine::Quat expected = start * glm::angleAxis(90.0f * engine::kDeg2Rad, Vec3(0.0f, 1.0f, 0.0f));
    // A quaternion and its negative describe the same rotation, so the dot product may come out as
    // 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(coin->transform().Rotation(), expected)), 1.0f, 1e-4f);
    // Turning about its own up axis leaves that axis where the tipping put it, off the world's y.
    ExpectNear(coin->transform().Rotation() * Vec3(0.0f, 1.0f, 0.0f), start * Vec3(0.0f, 1.0f, 0.0f));
}

TEST_F(AutoRotateTest, SpeedAndFrameTimeSetTheAngle) {
    engine::GameObject* o = scene.CreateObject("Spinner");
    auto* spin = o->AddComponent<AutoRotate>();
    spin->rotationAxis = {0.0f, 0.0f, 1.0f};
    spin->rotationSpeed = -45.0f;
    loop.StepFrames(20);  // two seconds: -90 degrees about z
    // A turn of -90 degrees about z carries the x axis to (0, -1, 0), so a wrong sign would land
    // on the opposite side.
    ExpectNear(o->transform().Rotation() * Vec3(1.0f, 0.0f, 0.0f),
               glm::angleAxis(-90.0f * engine::kDeg2Rad, Vec3(0, 0, 1)) * Vec3(1.0f, 0.0f, 0.0f));
}

TEST_F(AutoRotateTest, AZeroAxisLeavesTheObjectAlone) {
    engine::GameObject* o = scene.CreateObject("Still");
    // No axis is set here, so the component runs on its default one. Normalising a zero vector
    // would divide by zero and fill the rotation with NaN.
    o->AddComponent<AutoRotate>();
    loop.StepFrames(5);
    const engine::Quat q = o->transform().Rotation();
    EXPECT_FALSE(std::isnan(q.w));
    EXPECT_NEAR(std::abs(q.w), 1.0f, 1e-6f);
}

}  // namespace
