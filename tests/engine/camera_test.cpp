// Perspective camera: screen rays, world-to-screen, matrices, the main camera and the screen size.
#include "engine/camera/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/FrameLoop.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// Checks a perspective camera in both directions, from pixels to world rays and from world points
// to pixels plus depth, and then checks that its matrices give the same numbers. AddCamera puts
// the camera on an object in the fixture's scene; a case sets its viewport, lens or clip planes
// and compares within a tolerance. The projection cases never step the loop, so they work on
// cameras that are not enabled yet. The main camera and screen size cases do step, because that
// begins the scene. Both of those are static, so process state is reset around each case.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProcessState(); }
    // gtest calls TearDown before it destroys the fixture, so this reset runs while the scene and
    // its cameras still exist.
    void TearDown() override { ResetProcessState(); }

    Camera* AddCamera(const char* name, Vec3 position = Vec3(0.0f)) {
        GameObject* o = scene.CreateObject(name);
        o->transform().SetPosition(position);
        return o->AddComponent<Camera>();
    }

    // The loop is built from the scene and the clock, so it is declared after them: members are
    // constructed in this order and destroyed in reverse.
    ManualClock clock{60.0f};
    Scene scene;
    FrameLoop loop{scene, clock};
};

TEST_F(CameraTest, ScreenCentreLooksAlongTheCamerasForwardFromTheNearPlane) {
    Camera* camera = AddCamera("camera", {1, 2, 3});
    camera->SetViewport(800, 600);
    camera->SetClipPlanes(0.5f, 100.0f);
    Ray ray = camera->ScreenPointToRay({400, 300});
    EXPECT_TRUE(Approximately(ray.direction, Vec3(0, 0, 1)));
    // Rays start on the near plane, not at the eye: 3 + 0.5 = 3.5 along z.
    EXPECT_TRUE(Approximately(ray.origin, Vec3(1, 2, 3.5f)));

    camera->transform().SetRotation(EulerToQuat({0, 90, 0}));
    ray = camera->ScreenPointToRay({400, 300});
    EXPECT_TRUE(Approximately(ray.direction, camera->transform().Forward()));
}

TEST_F(CameraTest, ScreenAxesAreRightAndUpWithTheOriginBottomLeft) {
    Camera* camera = AddCamera("camera");
    camera->SetViewport(1000, 500);
    camera->SetFieldOfView(90.0f);  // the top edge of the picture at depth d is at height d

    const Vec3 centre = camera->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 500.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 250.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-5f);

    const Vec3 topRight = camera->WorldToScreenPoint({20, 10, 10});  // aspect 2: right edge at x = 2 d
    EXPECT_NEAR(topRight.x, 1000.0f, 1e-2f);
    EXPECT_NEAR(topRight.y, 500.0f, 1e-2f);
    const Vec3 bottomLeft = camera->WorldToScreenPoint({-20, -10, 10});
    EXPECT_NEAR(bottomLeft.x, 0.0f, 1e-2f);
    EXPECT_NEAR(bottomLeft.y, 0.0f, 1e-2f);

    // A ray through the bottom-left pixel corner heads down and to the left.
    const Ray ray = camera->ScreenPointToRay({0, 0});
    // With aspect 2 and a half-height of 1 at depth 1, the bottom-left corner there is (-2, -1,
    // 1).
    EXPECT_TRUE(Approximately(ray.direction, glm::normalize(Vec3(-2, -1, 1))));

    // Behind the camera the depth is negative.
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -4}).z, 0.0f);
}

TEST_F(CameraTest, WorldToScreenAndBackRoundTripsThroughATurnedCamera) {
    Camera* camera = AddCamera("camera", {0, 12, -9});
    camera->SetViewport(540, 960);
    camera->SetFieldOfView(50.0f);
    camera->transform().LookAt({0, 0, 2});

    const Vec3 points[] = {{0, 0, 2}, {2.5f, 0, 0}, {-3, 1, 6}, {1, 0.5f, -2}, {-2, 3, 4}};
    for (const Vec3& world : points) {
        SCOPED_TRACE(testing::Message() << world.x << "," << world.y << "," << world.z);
        const Vec3 screen = camera->WorldToScreenPoint(world);
        // The round trip only holds in front of the camera, since a ray from the near plane never
        // reaches a point behind it.
        ASSERT_GT(screen.z, 0.0f);

        const Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
        // The point lies on the ray: its distance from the ray's line is ~0.
        const Vec3 toPoint = world - ray.origin;
        // Takes away the part of toPoint that runs along the ray; the rest is the distance from
        // the line. This relies on the direction having unit length.
        const Vec3 offLine = toPoint - ray.direction * glm::dot(toPoint, ray.direction);
        EXPECT_LT(glm::length(offLine), 1e-3f);
        EXPECT_GT(glm::dot(toPoint, ray.direction), 0.0f);

        // screen.z carries the depth, which picks one point out of the whole ray under that pixel.
        EXPECT_TRUE(Approximately(camera->ScreenToWorldPoint(screen), world, 1e-3f));
    }
}

TEST_F(CameraTest, MatricesAgreeWithWorldToScreenAndMapTheClipRangeToMinusOneToOne) {
    Camera* camera = AddCamera("camera", {3, 4, -5});
    camera->SetViewport(640, 480);
    camera->SetClipPlanes(1.0f, 50.0f);
    camera->transform().SetRotation(EulerToQuat({20, -35, 0}));

    const Vec3 world(1.0f, 2.0f, 4.0f);
    const Vec4 clip = camera->ViewProjectionMatrix() * Vec4(world, 1.0f);
    const Vec3 ndc = Vec3(clip) / clip.w;
    const Vec3 screen = camera->WorldToScreenPoint(world);
    // Maps -1..1 to 0..640 pixels, so an ndc.x of 0 lands on pixel 320.
    EXPECT_NEAR((ndc.x + 1) * 0.5f * 640.0f, screen.x, 1e-2f);
    EXPECT_NEAR((ndc.y + 1) * 0.5f * 480.0f, screen.y, 1e-2f);
    // The projection leaves the view depth in w, the same depth that WorldToScreenPoint returns as
    // z.
    EXPECT_NEAR(clip.w, screen.z, 1e-4f);

    // The view matrix takes the camera to the origin and its forward to +z.
    const Vec3 forwardInView =
        Vec3(camera->ViewMatrix() * Vec4(camera->transform().Position() + camera->transform().Forward(), 1));
    EXPECT_TRUE(Approximately(forwardInView, Vec3(0, 0, 1)));

    const Mat4 projection = camera->ProjectionMatrix();
    auto depthNdc = [&](float z) {
        Vec4 c = projection * Vec4(0, 0, z, 1);
        return c.z / c.w;
    };
    EXPECT_NEAR(depthNdc(1.0f), -1.0f, 1e-5f);
    EXPECT_NEAR(depthNdc(50.0f), 1.0f, 1e-5f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = AddCamera("first");
    Camera* second = AddCamera("second");
    EXPECT_EQ(Camera::Main(), nullptr);  // nothing is enabled before the scene begins
    loop.Step();
    EXPECT_EQ(Camera::Main(), first);
    EXPECT_EQ(Camera::AllCameras().size(), 2u);

    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    first->SetEnabled(true);
    // The order is that of enabling, not of creation.
    EXPECT_EQ(Camera::Main(), second);  // enabled later, so second in line
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), first);
    // Takes effect without another step. The second camera's object is still inactive, so no
    // camera is left to be the main one.
    scene.Destroy(&first->gameObject());
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, CamerasFollowTheScreenSizeUnlessGivenTheirOwnViewport) {
    Camera::SetScreenSize(720, 1280);
    Camera* follower = AddCamera("follower");
    Camera* fixed = AddCamera("fixed");
    fixed->SetViewport(256, 256);
    loop.Step();
    EXPECT_EQ(follower->PixelWidth(), 720);
    EXPECT_EQ(follower->PixelHeight(), 1280);

    // An enabled follower sees the new size at once, with no step in between.
    Camera::SetScreenSize(1080, 1920);
    EXPECT_EQ(follower->PixelWidth(), 1080);
    EXPECT_EQ(follower->PixelHeight(), 1920);
    EXPECT_FLOAT_EQ(follower->Aspect(), 1080.0f / 1920.0f);
    EXPECT_EQ(fixed->PixelWidth(), 256);

    // A disabled camera catches up when it is enabled again.
    follower->SetEnabled(false);
    Camera::SetScreenSize(300, 600);
    follower->SetEnabled(true);
    EXPECT_EQ(follower->PixelWidth(), 300);

    ResetProcessState();
    EXPECT_EQ(Camera::ScreenSize(), Int2(540, 960));
}

}  // namespace
