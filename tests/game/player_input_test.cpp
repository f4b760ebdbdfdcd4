// Player input: a finger going down on the screen reaches a character through the game camera's
// ray and its collider and sends the character's whole stack, top first; the boxes next to the
// tapped cell react and readiness is worked out again. Blocked input, taps over the UI, misses,
// blocked stacks and refused paths change nothing.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "framework/level/LevelController.h"
#include "framework/level/PlayerController.h"
#include "game/BoxObstacle.h"
#include "game/support/StackPuzzleWorld.h"

namespace player_input_test {

using _LMR::PlayerController;
using engine::Vec3;
using stack_test::StackPuzzleWorld;

class PlayerInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Begin();
        PlayerController::OnSucceedFirstInput.Subscribe([this] { ++sent; });
    }

    const _LMR::LevelData* LoadSingle(const std::vector<std::vector<std::string>>& layers,
                                      const std::map<std::string, std::string>& boxes = {}) {
        const _LMR::LevelData* level = world.Level("Level", {world.Part(layers, boxes)});
        world.Load(level);
        return level;
    }

    StackPuzzleWorld world;
    int sent = 0;
};

TEST_F(PlayerInputTest, TapOnAReadyCharacterSendsIt) {
    LoadSingle({{"...", "...", ".R."}});
    StackCharacter* red = world.At(1, 0);
    world.Tap(1, 0);
    EXPECT_EQ(sent, 1);
    EXPECT_FALSE(red->CanBeClicked());
    EXPECT_FALSE(world.CellAt(1, 0)->HasEntity());
    EXPECT_TRUE(world.StepUntilIdle());
    EXPECT_EQ(world.stackManager->CurrentStack().size(), 1u);
}

TEST_F(PlayerInputTest, BlockedInputIgnoresTapsUntilTheNextLevelLoad) {
    const _LMR::LevelData* level = LoadSingle({{"...", "...", ".R."}});
    PlayerController::BlockInput = true;
    world.Tap(1, 0);
    world.Step(10);
    EXPECT_EQ(sent, 0);
    EXPECT_TRUE(world.At(1, 0)->CanBeClicked());

    world.Load(level);
    EXPECT_FALSE(PlayerController::BlockInput);
    world.Tap(1, 0);
    EXPECT_EQ(sent, 1);
}

TEST_F(PlayerInputTest, LoseSequenceBlocksInput) {
    LoadSingle({{"...", "...", ".R."}});
    world.levelController->LoseSequenceStart();
    EXPECT_TRUE(PlayerController::BlockInput);
    world.Tap(1, 0);
    EXPECT_EQ(sent, 0);
}

TEST_F(PlayerInputTest, TapAnywhereOnATowerSendsEveryLayerTopFirst) {
    LoadSingle({{"...", "...", ".R."}, {"...", "...", ".G."}, {"...", "...", ".B."}, {"...", "...", ".Y."}});
    std::vector<StackCharacter*> tower{world.At(1, 0, 0), world.At(1, 0, 1), world.At(1, 0, 2), world.At(1, 0, 3)};
    std::vector<size_t> leftInCell;
    PlayerController::OnSucceedFirstInput.Subscribe(
        [&] { leftInCell.push_back(world.CellAt(1, 0)->Entities().size()); });

    // Seen from the front at the height of the third layer: the ray meets a middle character.
    world.camera->transform().SetPosition(Vec3(0.0f, 1.5f, -12.0f));
    world.camera->transform().LookAt(Vec3(0.0f, 1.5f, 0.0f));
    const engine::Ray ray = world.camera->ScreenPointToRay(world.ScreenPointOf(*tower[2]));
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(ray, hit, 100.0f, engine::LayerMask::GetMask(stack_test::kCharacterLayer)));
    ASSERT_EQ(hit.collider.Get(), tower[2]->Collider());

    world.TapScreen(world.ScreenPointOf(*tower[2]));
    EXPECT_EQ(sent, 4);
    EXPECT_EQ(leftInCell, (std::vector<size_t>{3, 2, 1, 0}));
    for (StackCharacter* c : tower) EXPECT_FALSE(c->CanBeClicked());
    EXPECT_TRUE(world.StepUntilIdle());
    EXPECT_EQ(world.stackManager->CurrentStack().size(), 4u);
}

TEST_F(PlayerInputTest, TapsOverTheUiAndMissesDoNothing) {
    LoadSingle({{"...", "...", ".R."}});
    const engine::Vec2 onRed = world.ScreenPointOf(*world.At(1, 0));
    engine::Input::SetOverUiQuery([](engine::Vec2) { return true; });
    world.TapScreen(onRed);
    EXPECT_EQ(sent, 0);
    engine::Input::SetOverUiQuery([](engine::Vec2) { return false; });

    // Empty ground, and a collider on the characters' layer that is no character.
    world.Tap(0, 1);
    engine::GameObject* prop = world.scene.CreateObject("Prop");
    prop->SetLayer(stack_test::kCharacterLayer);
    prop->AddComponent<engine::BoxCollider>(Vec3(0.0f), Vec3(1.0f));
    prop->transform().SetPosition(world.CellAt(2, 2)->transform().Position());
    world.Tap(2, 2);
    EXPECT_EQ(sent, 0);
    EXPECT_TRUE(world.At(1, 0)->CanBeClicked());

    world.TapScreen(onRed);
    EXPECT_EQ(sent, 1);
}

TEST_F(PlayerInputTest, BlockedStackSendsNothingAndNoBoxReacts) {
    // The red at the back is walled in by two blues and a box holding two greens.
    LoadSingle({{".R.", "BXB", "..."}}, {{"1,1", "GG"}});
    StackCharacter* red = world.At(1, 2);
    ASSERT_FALSE(red->IsReady());
    world.Tap(1, 2);
    world.Step(5);
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(world.At(1, 2), red);
    _LMR::GridEntity* obstacle = nullptr;
    ASSERT_TRUE(world.CellAt(1, 1)->TryGetEntity(obstacle));
    EXPECT_NE(dynamic_cast<BoxObstacle*>(obstacle), nullptr);
}

TEST_F(PlayerInputTest, TapNextToABoxOpensItAndItsCharactersAreReadyAtOnce) {
    LoadSingle({{".R.", "BXB", "..."}}, {{"1,1", "GG"}});
    world.Tap(0, 1);
    EXPECT_EQ(sent, 1);
    // The box burst after the blue left; readiness was then worked out with its greens in place.
    StackCharacter* bottomGreen = world.At(1, 1, 0);
    StackCharacter* topGreen = world.At(1, 1, 1);
    ASSERT_NE(bottomGreen, nullptr);
    ASSERT_NE(topGreen, nullptr);
    EXPECT_EQ(bottomGreen->Type(), world.Type('G'));
    EXPECT_TRUE(bottomGreen->IsReady());
    EXPECT_TRUE(topGreen->IsReady());
    EXPECT_TRUE(world.At(1, 2)->IsReady());  // the blue's cell opened a way round the greens
}

TEST_F(PlayerInputTest, RefusedPathStopsTheWholeTap) {
    LoadSingle({{"...", "...", ".R."}, {"...", "...", ".B."}});
    world.grid->SetCellWalkableTo(engine::Int2(1, -1), false);
    world.Tap(1, 0);
    world.Step(5);
    EXPECT_EQ(sent, 0);
    ASSERT_EQ(world.CellAt(1, 0)->Entities().size(), 2u);
    EXPECT_TRUE(world.At(1, 0, 1)->CanBeClicked());
}

TEST_F(PlayerInputTest, SecondTapOnAWalkingCharacterActsOnItsOldCell) {
    LoadSingle({{"R....", ".....", "....."}});
    StackCharacter* red = world.At(0, 2);
    world.Tap(0, 2);
    ASSERT_EQ(sent, 1);
    world.Step(2);
    ASSERT_TRUE(red->IsMoving());
    world.TapScreen(world.ScreenPointOf(*red));
    EXPECT_EQ(sent, 1);
    EXPECT_TRUE(world.StepUntilIdle());
    EXPECT_EQ(world.stackManager->CurrentStack().size(), 1u);
}

// A character in the slot row has left the board: a tap on it sends nothing, also once its old
// cell holds a new stack (as a pipe's output cell does after every release).
TEST_F(PlayerInputTest, TapOnACharacterInTheRowLeavesTheNewStackOfItsOldCellAlone) {
    LoadSingle({{"...", "...", "RB."}});
    StackCharacter* red = world.At(0, 0);
    world.Tap(0, 0);
    ASSERT_EQ(sent, 1);
    ASSERT_TRUE(world.StepUntilIdle());
    ASSERT_TRUE(red->IsArrivedInBox());

    // A new character comes into the cell the red one left, the way a pipe releases a group.
    world.levelController->SpawnEntity(world.Type('G'), engine::Int2(0, 0));
    world.grid->UpdateAllBlockCells();
    world.grid->DefineReadyCharacters();
    StackCharacter* green = world.At(0, 0);
    ASSERT_NE(green, nullptr);
    ASSERT_TRUE(green->IsReady());
    ASSERT_EQ(red->Cell(), green->Cell()) << "the red one still remembers the cell it left";

    const engine::Ray ray = world.camera->ScreenPointToRay(world.ScreenPointOf(*red));
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(ray, hit, 100.0f, engine::LayerMask::GetMask(stack_test::kCharacterLayer)));
    ASSERT_EQ(hit.collider.Get(), red->Collider());
    world.TapScreen(world.ScreenPointOf(*red));

    EXPECT_EQ(sent, 1);
    EXPECT_TRUE(green->CanBeClicked());
    EXPECT_EQ(world.At(0, 0), green);
}

}  // namespace player_input_test

namespace player_input_test {

// However far the camera pulls back for a big board, a tap reaches what it shows: the ray goes
// as far as the camera sees, not just the authored length.
TEST_F(PlayerInputTest, TapsReachWhateverTheCameraSees) {
    LoadSingle({{"...", "...", ".R."}});
    world.camera->transform().SetPosition(Vec3(0.0f, 180.0f, -30.0f));
    world.camera->transform().LookAt(Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
    world.camera->SetClipPlanes(0.3f, 120.0f);  // the board lies beyond the far plane
    world.Tap(1, 0);
    EXPECT_EQ(sent, 0);
    world.camera->SetClipPlanes(0.3f, 1000.0f);  // now within it, though beyond the authored 100 units
    world.Tap(1, 0);
    EXPECT_EQ(sent, 1);
}

// The tap ray is only cast at the stacks of the cells it crosses: on crowded, tall boards seen
// from anywhere it must meet the same tap volume first as a ray cast at every collider.
TEST_F(PlayerInputTest, TheCellsTheRayCrossesHoldTheFirstCharacterItMeets) {
    std::mt19937 rng(77u);
    const char* codes = "RGBY.";
    int hits = 0;
    for (int round = 0; round < 6; ++round) {
        const int width = 3 + round, height = 2 + round;
        std::vector<std::vector<std::string>> layers(3);
        for (auto& layer : layers)
            for (int y = 0; y < height; ++y) {
                std::string row;
                for (int x = 0; x < width; ++x) row += codes[std::uniform_int_distribution<int>(0, 4)(rng)];
                layer.push_back(row);
            }
        LoadSingle(layers);
        for (int view = 0; view < 40; ++view) {
            std::uniform_real_distribution<float> around(-20.0f, 20.0f), up(2.0f, 25.0f);
            world.camera->transform().SetPosition(Vec3(around(rng), up(rng), around(rng)));
            world.camera->transform().LookAt(Vec3(0.0f), Vec3(0.0f, 1.0f, 0.0f));
            for (int tap = 0; tap < 20; ++tap) {
                const engine::Vec2 screen(std::uniform_real_distribution<float>(0.0f, 1080.0f)(rng),
                                          std::uniform_real_distribution<float>(0.0f, 1920.0f)(rng));
                const engine::Ray ray = world.camera->ScreenPointToRay(screen);
                engine::RaycastHit expected;
                const bool any = engine::Physics::Raycast(ray, expected, 100.0f,
                                                          engine::LayerMask::GetMask(stack_test::kCharacterLayer));
                ASSERT_EQ(world.input->FirstHit(ray, 100.0f), any ? expected.collider.Get() : nullptr)
                    << "round " << round << " view " << view << " tap " << tap;
                hits += any ? 1 : 0;
            }
        }
    }
    EXPECT_GT(hits, 300);
}

}  // namespace player_input_test
