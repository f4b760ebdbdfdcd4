// The board's obstacles in the real scene, played by taps through the screen: a box bursts when a
// neighbouring stack leaves, a pipe releases its groups one tap at a time while its counter goes
// down, and walls take their shape from the walls and edges around them and keep the characters
// behind them waiting until the way opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/WorldText.h"
#include "framework/data/LevelData.h"
#include "framework/grid/GridCell.h"
#include "framework/level/LevelLoader.h"
#include "game/BoxObstacle.h"
#include "game/PipeObstacle.h"
#include "game/StackCharacter.h"
#include "game/StackGridCell.h"
#include "game/WallObstacle.h"
#include "scenario/support/ScenarioWorld.h"

using engine::Int2;
using scenario::ScenarioWorld;
using Types = std::vector<std::string>;

namespace {

class BoardObstacles : public ::testing::Test {
protected:
    void Open(const std::string& levelFile) {
        world = std::make_unique<ScenarioWorld>(scenario::ScenarioOptions{.levelFile = levelFile});
        ASSERT_TRUE(world->Built()) << world->Error();
        ASSERT_TRUE(world->Start());
        ASSERT_EQ(world->Game().Loader()->CurrentLevelData(), world->Game().ExtraLevel());
    }
    bool Ready(Int2 cell) const {
        StackCharacter* top = world->Top(cell);
        return top && top->IsReady();
    }

    std::unique_ptr<ScenarioWorld> world;
};

TEST_F(BoardObstacles, ABoxBurstsWhenANeighbouringStackLeavesAndItsCharactersStandInItsCell) {
    ASSERT_NO_FATAL_FAILURE(Open("BoxOpens.json"));
    const Int2 boxCell{1, 1};
    std::vector<BoxObstacle*> boxes = world->Entities<BoxObstacle>();
    ASSERT_EQ(boxes.size(), 1u);
    BoxObstacle* box = boxes.front();
    _LMR::GridEntity* inCell = nullptr;
    ASSERT_TRUE(world->CellAt(boxCell)->TryGetEntity(inCell));
    EXPECT_EQ(inCell, box);
    EXPECT_TRUE(world->StackTypes(boxCell).empty());
    // The red at the back left is shut in by the blue in front of it and the box beside it.
    EXPECT_FALSE(Ready({0, 1}));

    // A stack that is not next to the box leaves: the box stays shut.
    ASSERT_TRUE(world->TapAndSettle({0, 0}));
    ASSERT_EQ(world->Entities<BoxObstacle>().size(), 1u);
    EXPECT_TRUE(world->StackTypes(boxCell).empty());
    EXPECT_TRUE(Ready({0, 1})) << "its way out is the blue's empty cell now";

    // The red in front of the box leaves: the box bursts into its three greens.
    ASSERT_TRUE(world->TapAndSettle({1, 0}));
    EXPECT_TRUE(world->Entities<BoxObstacle>().empty());
    EXPECT_FALSE(box->gameObject().ActiveInHierarchy()) << "the box went back to the pool";
    EXPECT_EQ(world->StackTypes(boxCell), (Types{"Green", "Green", "Green"}));
    for (_LMR::GridEntity* e : world->CellAt(boxCell)->Entities()) {
        auto* green = dynamic_cast<StackCharacter*>(e);
        ASSERT_NE(green, nullptr);
        EXPECT_TRUE(green->IsReady());
        EXPECT_TRUE(green->CanBeClicked());
        EXPECT_TRUE(green->gameObject().ActiveInHierarchy());
    }

    // The greens leave as one stack and make a match.
    ASSERT_TRUE(world->TapAndSettle(boxCell));
    EXPECT_TRUE(world->StackTypes(boxCell).empty());
    std::vector<app::PlayEvent> matches = world->EventsOfType("match");
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches.front().kind, "Green");
    EXPECT_EQ(world->Row(), (Types{"Blue", "Red"}));
}

TEST_F(BoardObstacles, APipeReleasesItsGroupsInOrderOnlyForItsOutputCellAndCountsDown) {
    ASSERT_NO_FATAL_FAILURE(Open("PipeReleases.json"));
    const Int2 output{1, 0};
    std::vector<PipeObstacle*> pipes = world->Entities<PipeObstacle>();
    ASSERT_EQ(pipes.size(), 1u);
    PipeObstacle* pipe = pipes.front();
    ASSERT_EQ(pipe->OutputPosition(), output);
    ASSERT_NE(pipe->Text(), nullptr);
    EXPECT_EQ(pipe->GroupsLeft(), 3);
    EXPECT_EQ(pipe->Text()->GetText(), "3");

    // A stack that is not next to the pipe, then one beside it that is not its output: nothing.
    ASSERT_TRUE(world->TapAndSettle({0, 0}));
    ASSERT_TRUE(world->TapAndSettle({0, 1}));
    EXPECT_EQ(pipe->GroupsLeft(), 3);
    EXPECT_EQ(world->StackTypes(output), (Types{"Yellow"})) << "the board's own yellow still stands there";

    struct Release {
        Types group;
        int left;
    };
    const Release releases[] = {{{"Yellow"}, 2}, {{"Green", "Green"}, 1}, {{"Red"}, 0}};
    for (const Release& r : releases) {
        SCOPED_TRACE("release leaving " + std::to_string(r.left));
        ASSERT_TRUE(world->TapAndSettle(output));
        EXPECT_EQ(world->StackTypes(output), r.group);
        EXPECT_EQ(pipe->GroupsLeft(), r.left);
        EXPECT_EQ(pipe->Text()->GetText(), std::to_string(r.left));
        for (_LMR::GridEntity* e : world->CellAt(output)->Entities()) {
            auto* c = dynamic_cast<StackCharacter*>(e);
            ASSERT_NE(c, nullptr);
            EXPECT_TRUE(c->IsReady());
            EXPECT_TRUE(c->BelongsToCurrentRound());
        }
    }

    // Empty now: the last tap on its output releases nothing, and the pipe stays on its cell.
    ASSERT_TRUE(world->TapAndSettle(output));
    EXPECT_TRUE(world->StackTypes(output).empty());
    EXPECT_EQ(pipe->GroupsLeft(), 0);
    EXPECT_EQ(pipe->Text()->GetText(), "0");
    EXPECT_EQ(world->Entities<PipeObstacle>().size(), 1u);
    _LMR::GridEntity* inCell = nullptr;
    ASSERT_TRUE(world->CellAt({1, 1})->TryGetEntity(inCell));
    EXPECT_EQ(inCell, pipe);
    // Green, red, yellow, yellow; then the released greens made a match.
    EXPECT_EQ(world->Row(), (Types{"Red", "Red", "Yellow", "Yellow"}));
    EXPECT_EQ(world->State(), _LMR::GameState::InGame);
}

// The corridor: walls on both sides of the two back rows, in the corners of the back row.
// Quarters in the order the pieces are made: top left, top right, bottom left, bottom right.
struct WallShape {
    Int2 cell;
    Types pieces;
};

TEST_F(BoardObstacles, WallsAreShapedFromTheirNeighboursAndTheBoardEdges) {
    ASSERT_NO_FATAL_FAILURE(Open("WalledCorridor.json"));
    const WallShape shapes[] = {
        // A back corner of the board: the quarter in the corner gets the corner post; the side
        // along the open corridor runs straight up and down.
        {{0, 2}, {"WallPiece_SpecialCorner", "WallPiece_Vertical", "WallPiece_Full", "WallPiece_Vertical"}},
        {{2, 2}, {"WallPiece_Vertical", "WallPiece_SpecialCorner", "WallPiece_Vertical", "WallPiece_Full"}},
        // The end of the run, over an open front cell: rounded towards the board, joined to the edge.
        {{0, 1}, {"WallPiece_Full", "WallPiece_Vertical", "WallPiece_Horizontal", "WallPiece_Corner"}},
        {{2, 1}, {"WallPiece_Vertical", "WallPiece_Full", "WallPiece_Corner", "WallPiece_Horizontal"}},
    };
    ASSERT_EQ(world->Entities<WallObstacle>().size(), std::size(shapes));
    for (const WallShape& shape : shapes) {
        SCOPED_TRACE("wall at " + std::to_string(shape.cell.x) + "," + std::to_string(shape.cell.y));
        _LMR::GridEntity* entity = nullptr;
        ASSERT_TRUE(world->CellAt(shape.cell)->TryGetEntity(entity));
        auto* wall = dynamic_cast<WallObstacle*>(entity);
        ASSERT_NE(wall, nullptr);
        Types names;
        for (const auto& piece : wall->SubWalls()) {
            ASSERT_NE(piece.Get(), nullptr);
            EXPECT_TRUE(piece->ActiveInHierarchy());
            names.push_back(piece->Name());
        }
        EXPECT_EQ(names, shape.pieces);
    }
}

TEST_F(BoardObstacles, ACharacterBehindAWallWaitsUntilTheWayOpens) {
    ASSERT_NO_FATAL_FAILURE(Open("WalledCorridor.json"));
    const Int2 green{1, 0}, blue{1, 1}, red{1, 2};
    EXPECT_TRUE(Ready(green));
    EXPECT_FALSE(Ready(blue));
    EXPECT_FALSE(Ready(red));

    // A tap on the red, walled in at the back, sends nothing.
    ASSERT_TRUE(world->TapAndSettle(red));
    EXPECT_EQ(world->StackTypes(red), (Types{"Red"}));
    EXPECT_TRUE(world->Top(red)->CanBeClicked());
    EXPECT_TRUE(world->Row().empty());

    ASSERT_TRUE(world->TapAndSettle(green));
    EXPECT_TRUE(Ready(blue));
    EXPECT_FALSE(Ready(red)) << "the blue still stands in the corridor";

    ASSERT_TRUE(world->TapAndSettle(blue));
    EXPECT_TRUE(Ready(red));
    ASSERT_TRUE(world->TapAndSettle(red));
    EXPECT_EQ(world->Row(), (Types{"Green", "Blue", "Red"}));
}

}  // namespace
