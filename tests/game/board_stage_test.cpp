// The stage under the board follows each part's board: the platform under every cell and the
// front border row, the walkway out under the dock, the gate either side of the exit.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"
#include "game/StackBoardFraming.h"
#include "game/StackBoardStage.h"

using namespace engine;

namespace {

class BoardStageTest : public ::testing::TestWithParam<Int2> {
protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override { ResetProcessState(); }

    MeshRenderer* Part(const char* name) {
        return scene.CreateObject(name)->AddComponent<MeshRenderer>(MeshKind::Box, Color::White());
    }
    static void Bounds(MeshRenderer* r, Vec3& lo, Vec3& hi) {
        DrawList::WorldBounds(r->Mesh(), r->transform().LocalToWorldMatrix(), lo, hi);
    }
    Scene scene;
};

TEST_P(BoardStageTest, ThePlatformCarriesTheBoardTheWalkwayReachesTheDockAndTheGateFramesTheExit) {
    const Int2 size = GetParam();
    // The framing puts the exit and the slot row; the stage must agree with it.
    auto* framing = scene.CreateObject("framing")->AddComponent<StackBoardFraming>();
    GameObject* exit = scene.CreateObject("exit");
    GameObject* row = scene.CreateObject("row");
    framing->mainWayPoint = exit;
    framing->slotRow = row;
    auto* stage = scene.CreateObject("stage")->AddComponent<StackBoardStage>();
    stage->platform = Part("platform");
    stage->walkway = Part("walkway");
    stage->threshold = Part("threshold");
    stage->gateLeft = scene.CreateObject("left");
    stage->gateRight = scene.CreateObject("right");
    stage->settings.slotRowGap = framing->settings.slotRowGap;
    scene.Begin();
    framing->LayOut(size.x, size.y);
    stage->LayOut(size.x, size.y);

    Vec3 lo, hi;
    Bounds(stage->platform.Get(), lo, hi);
    const float w = static_cast<float>(size.x), h = static_cast<float>(size.y);
    EXPECT_LE(lo.x, -w * 0.5f);  // every cell (1 wide, centred on the origin) stands on it
    EXPECT_GE(hi.x, w * 0.5f);
    EXPECT_GE(hi.z, h * 0.5f);
    EXPECT_LE(lo.z, exit->transform().Position().z - 0.5f);  // and the front border row with the exit
    EXPECT_LT(hi.y, 0.0f);                                   // under the tiles
    EXPECT_LT(lo.y, -0.3f);                                  // raised well above the ground

    Vec3 wlo, whi;
    Bounds(stage->walkway.Get(), wlo, whi);
    const float rowZ = row->transform().Position().z;
    EXPECT_LE(wlo.z, rowZ - stage->settings.dockDepth * 0.5f) << "the dock stands on the walkway";
    EXPECT_GE(whi.z, lo.z) << "no gap between the platform and the walkway";
    EXPECT_NEAR(whi.y, hi.y, 0.02f);

    const Vec3 gate = exit->transform().Position();
    const float left = stage->gateLeft->transform().Position().x, right = stage->gateRight->transform().Position().x;
    EXPECT_LT(left, gate.x - 0.4f);
    EXPECT_GT(right, gate.x + 0.4f);
    EXPECT_NEAR((left + right) * 0.5f, gate.x, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardStageTest, ::testing::Values(Int2{3, 3}, Int2{4, 6}, Int2{7, 5}));

}  // namespace
