// The scene's look changing every few levels: the palette picked by the global level index at
// each level load, and the cases where nothing changes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "framework/data/LevelData.h"
#include "framework/feedback/CameraController.h"
#include "framework/level/LevelLoader.h"
#include "game/StackCameraController.h"

using engine::Color;
using engine::RenderSettings;

namespace {

// Checks a controller that recolours sky, ground and shadow on level loads. Each case sets the
// controller's public fields, steps the loop once so that the controller listens, and then calls
// LoadAt, which stores an index in the prefs and raises the static load event. ShownPalette or
// ExpectSceneLook reads the result back from the global render settings, the ground's material and
// the controller's own shadow colour. Prefs, render settings and event are reached through static
// access, so SetUp and TearDown both reset the process state to keep cases apart.
StackCameraController::Palette MakePalette(float shade) {
    StackCameraController::Palette p;
    p.skybox.topColor = Color{shade, 0.1f, 0.2f, 1.0f};
    p.skybox.horizonColor = Color{shade, 0.3f, 0.4f, 1.0f};
    p.ground.color = Color{0.5f, shade, 0.5f, 1.0f};
    p.shadowColor = Color{0.0f, 0.0f, shade, 0.5f};
    return p;
}

class StackCameraControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        ground = scene.CreateObject("Ground")->AddComponent<engine::MeshRenderer>(engine::MeshKind::Plane,
                                                                                  Color{0.9f, 0.9f, 0.9f, 1.0f});
        controller = scene.CreateObject("CameraController")->AddComponent<StackCameraController>();
        controller->_groundRenderer = ground;
        controller->_shadowColor = sceneShadow;
        // Shades 0.2, 0.4, 0.6 and 0.8 go into one channel of each colour, so any two palettes
        // differ in every colour ShownPalette compares.
        for (int i = 0; i < 4; ++i) controller->_newPalette.push_back(MakePalette(0.2f * static_cast<float>(i + 1)));
        // Both snapshots are taken before the first frame and any load, so they hold the look that
        // an unchanged scene must still have.
        sceneLook = RenderSettings::Current();
        sceneGround = ground->GetMaterial();
    }
    void TearDown() override { engine::ResetProcessState(); }

    // A level load at a global index, as the loader announces it.
    void LoadAt(int globalIndex) {
        // The index must be stored before the event is raised: the LevelData passed along is the
        // same for each load, so the stored index is all that tells two loads apart.
        engine::PrefsStore::Instance().SetInt(_LMR::LevelLoader::kGlobalLevelIndexKey, globalIndex);
        _LMR::LevelLoader::OnLoadLevelData.Raise(&level);
    }
    // Which palette the scene shows, or -1 for the scene's own look.
    int ShownPalette() const {
        // A palette counts as shown only when all its parts match, so one that was applied halfway
        // gives -1 just as the scene's own look does.
        const RenderSettings& look = RenderSettings::Current();
        for (size_t i = 0; i < controller->_newPalette.size(); ++i) {
            const auto& p = controller->_newPalette[i];
            if (look.skyTopColor == p.skybox.topColor && look.skyHorizonColor == p.skybox.horizonColor &&
                ground->GetMaterial() == p.ground && controller->ShadowColor() == p.shadowColor &&
                look.shadowColor == p.shadowColor)
                return static_cast<int>(i);
        }
        return -1;
    }
    void ExpectSceneLook() const {
        EXPECT_EQ(RenderSettings::Current(), sceneLook);
        EXPECT_EQ(ground->GetMaterial(), sceneGround);
        EXPECT_EQ(controller->ShadowColor(), sceneShadow);
    }

    _LMR::LevelData level{"Level"};
    Color sceneShadow{0.1f, 0.1f, 0.1f, 0.4f};
    RenderSettings sceneLook;
    engine::Material sceneGround;
    engine::ManualClock clock{60.0f};
    engine::Scene scene;
    // Built from the scene and the clock, so it has to stay declared below them; members are
    // destroyed in reverse order, which ends the loop first.
    engine::FrameLoop loop{scene, clock};
    engine::MeshRenderer* ground = nullptr;
    // Dangles once the object is destroyed and the loop has stepped, so a case that destroys it
    // must not read it afterwards.
    StackCameraController* controller = nullptr;
};

TEST_F(StackCameraControllerTest, IsTheSceneCameraController) {
    loop.Step();
    EXPECT_EQ(_LMR::CameraController::Instance(), controller);
}

TEST_F(StackCameraControllerTest, ThreeLevelsShareEachOfFourPalettesInTurn) {
    loop.Step();
    // The period is left at its default of 3: index 11 gives 11 / 3 = 3, and index 12 gives 4,
    // which wraps to palette 0 of four.
    const int expected[] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0, 0};
    for (int index = 0; index < 15; ++index) {
        LoadAt(index);
        EXPECT_EQ(ShownPalette(), expected[index]) << "level index " << index;
    }
}

TEST_F(StackCameraControllerTest, PeriodOneWithTwoPalettesAlternates) {
    controller->_periodBeforeChange = 1;
    controller->_newPalette.resize(2);
    loop.Step();
    std::vector<int> shown;
    for (int index = 0; index < 5; ++index) {
        LoadAt(index);
        shown.push_back(ShownPalette());
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 0, 1, 0}));
}

TEST_F(StackCameraControllerTest, ReplayingALevelShowsTheSamePalette) {
    loop.Step();
    LoadAt(7);
    const int first = ShownPalette();
    // Index 3 shows palette 1 in between, so the second load of 7 (7 / 3 = 2) has to bring palette
    // 2 back and cannot pass by leaving the look alone.
    LoadAt(3);
    LoadAt(7);
    EXPECT_EQ(ShownPalette(), first);
}

TEST_F(StackCameraControllerTest, PeriodZeroKeepsTheSceneLook) {
    // The period is a divisor, so zero has to be caught before the division and mean no change.
    controller->_periodBeforeChange = 0;
    loop.Step();
    LoadAt(4);
    ExpectSceneLook();
}

TEST_F(StackCameraControllerTest, NoPalettesKeepTheSceneLook) {
    // With an empty list the wrap would be a remainder by zero; the load must leave everything as
    // it was.
    controller->_newPalette.clear();
    loop.Step();
    LoadAt(4);
    ExpectSceneLook();
}

TEST_F(StackCameraControllerTest, ALoadBeforeTheFirstFrameIsNotSeen) {
    scene.Begin();  // created and enabled, first frame not yet run
    LoadAt(3);
    // Index 3 would give palette 1, so the untouched look proves the event was missed; the same
    // load after one step shows that palette.
    ExpectSceneLook();
    loop.Step();
    LoadAt(3);
    EXPECT_EQ(ShownPalette(), 1);
}

TEST_F(StackCameraControllerTest, DisablingDoesNotStopThePaletteChangesDestroyingDoes) {
    loop.Step();
    controller->SetEnabled(false);
    LoadAt(3);
    EXPECT_EQ(ShownPalette(), 1);

    // Copied by value, because the controller and its palette list are gone by the last check.
    const Color skyOfPalette1 = controller->_newPalette[1].skybox.topColor;
    const int before = _LMR::LevelLoader::OnLoadLevelData.SubscriberCount();
    scene.Destroy(&controller->gameObject());
    // The subscription must end within Destroy itself, before the step that frees the object.
    EXPECT_EQ(_LMR::LevelLoader::OnLoadLevelData.SubscriberCount(), before - 1);
    // Index 6 would pick palette 2 with sky shade 0.6, so a handler still listening would replace
    // palette 1's 0.4.
    LoadAt(6);
    EXPECT_EQ(RenderSettings::Current().skyTopColor, skyOfPalette1);
    loop.Step();  // frees the destroyed controller; a later load must not reach it
    LoadAt(9);
    EXPECT_EQ(RenderSettings::Current().skyTopColor, skyOfPalette1);
}

TEST_F(StackCameraControllerTest, WithoutAGroundRendererTheSkyAndShadowStillChange) {
    controller->_groundRenderer = nullptr;
    loop.Step();
    LoadAt(3);
    // The parts are compared one by one because ShownPalette also wants the ground to match and
    // would give -1 here.
    EXPECT_EQ(RenderSettings::Current().skyTopColor, controller->_newPalette[1].skybox.topColor);
    EXPECT_EQ(controller->ShadowColor(), controller->_newPalette[1].shadowColor);
    EXPECT_EQ(ground->GetMaterial(), sceneGround);
}

TEST(StackCameraPaletteIndexTest, NegativeIndicesStillNameAPalette) {
    StackCameraController controller;
    controller._newPalette.resize(4);
    EXPECT_EQ(controller.PaletteIndexFor(-1), 0);  // -1 / 3 = 0
    // The remainder in C++ keeps the sign, -1 % 4 being -1, so the result has to be wrapped up to
    // 3 to stay a valid list position.
    EXPECT_EQ(controller.PaletteIndexFor(-4), 3);  // -4 / 3 = -1, one before palette 0
    controller._periodBeforeChange = -2;
    // A negative period gives -1, no palette, although 5 / -2 = -2 could be wrapped into the list.
    EXPECT_EQ(controller.PaletteIndexFor(5), -1);
}

}  // namespace
