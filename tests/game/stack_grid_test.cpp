// The stacked board: what a cell answers about its stack and its obstacle, the heights of the
// layers, which nodes can be walked through, which stacks may leave, the neighbours of a cell and
// the wall masks.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "framework/support/GlmPrinters.h"
#include "support/StackBoardFixture.h"

namespace stack_grid_test {

using _LMR::Direction8;
using _LMR::GridEntity;
using engine::GameObject;
using engine::Int2;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vec3;
using stack_board::Contents;
using stack_board::StackBoardFixture;

// Adds hand-built boards and loose entities to the stack board fixture. Tests about a single cell
// start from EmptyBoard and fill the cell themselves. Tests about walkability or readiness either
// go through Play or call UpdateAllBlockCells, and then DefineReadyCharacters, after changing
// cells by hand.
class StackGridTest : public StackBoardFixture {
protected:
    // An empty board of the given size, built straight on the grid manager.
    void EmptyBoard(int width, int height) {
        // One layer of identical rows, each cell holding the code for nothing.
        std::vector<std::string> rows(static_cast<size_t>(height), Row(width, "."));
        auto part = MakePart({rows});
        grid->Initialize(part.get());
        // Initialize was given only the raw pointer, so the part is handed to the fixture's list
        // to outlive this call. Moving the smart pointer leaves the part at the same address.
        ownedParts.push_back(std::move(part));
        PlaceExit(width, height, width / 2);
    }
    // Repeats one cell code with single spaces between, and none before the first, which is the
    // form the board text uses: width 3 and "." give ". . .".
    static std::string Row(int width, const std::string& code) {
        std::string row;
        for (int i = 0; i < width; ++i) row += (i ? " " : "") + code;
        return row;
    }
    // Spawns a character from the pool and initializes it, but puts it on no cell; the test
    // chooses the cell and layer through AddEntity.
    StackCharacter* NewCharacter() {
        GameObject* o = scene.Pool().Spawn(characterPrefab, Vec3(0.0f), engine::QuatIdentity());
        auto* character = o->GetComponent<StackCharacter>();
        character->Initialize(_LMR::GridEntitySpawnData(Type("R")));
        return character;
    }
    // Spawns an obstacle that is not yet on a cell; SetEntity does that. T must be the component
    // the prefab carries, since it is looked up on the spawned object.
    template <typename T>
    T* NewObstacle(const engine::Prefab& prefab) {
        return scene.Pool().Spawn(prefab, Vec3(0.0f), engine::QuatIdentity())->GetComponent<T>();
    }
};

// ---- The cell -------------------------------------------------------------------------------

TEST_F(StackGridTest, ACellWithOnlyAnObstacleHasNoStackButYieldsTheObstacle) {
    EmptyBoard(3, 3);
    StackGridCell* cell = CellAt(1, 1);
    auto* box = NewObstacle<BoxObstacle>(boxPrefab);
    cell->SetEntity(box);

    EXPECT_FALSE(cell->HasEntity()) << "the obstacle slot does not count";
    // The pointer starts as a non-null dummy that is never dereferenced. Starting from null, the
    // check below could not tell a call that clears the output from one that leaves it untouched.
    const StackGridCell::EntityList* stack = reinterpret_cast<const StackGridCell::EntityList*>(1);
    EXPECT_FALSE(cell->TryGetEntities(stack));
    EXPECT_EQ(stack, nullptr);
    GridEntity* entity = nullptr;
    ASSERT_TRUE(cell->TryGetEntity(entity));
    EXPECT_EQ(entity, box);
    // SetEntity also has to tell the obstacle which cell it stands on, not just fill the slot.
    EXPECT_EQ(box->Cell(), cell);
}

// Both slots are filled here, the obstacle first, so the single-entity query has to choose. It
// must give the bottom of the stack, and after the bottom leaves, the character that moved down to
// index 0.
TEST_F(StackGridTest, TheStackWinsOverTheObstacleAndIsHandedOutItself) {
    EmptyBoard(3, 3);
    StackGridCell* cell = CellAt(0, 0);
    cell->SetEntity(NewObstacle<BoxObstacle>(boxPrefab));
    StackCharacter* bottom = NewCharacter();
    StackCharacter* top = NewCharacter();
    cell->AddEntity(bottom, 0);
    cell->AddEntity(top, 1);

    EXPECT_TRUE(cell->HasEntity());
    GridEntity* entity = nullptr;
    ASSERT_TRUE(cell->TryGetEntity(entity));
    EXPECT_EQ(entity, bottom);
    const StackGridCell::EntityList* stack = nullptr;
    ASSERT_TRUE(cell->TryGetEntities(stack));
    EXPECT_EQ(stack, &cell->Entities()) << "the list itself, not a copy";
    ASSERT_EQ(stack->size(), 2u);
    // It follows the stack as characters leave.
    cell->Remove(bottom);
    ASSERT_EQ(stack->size(), 1u);
    EXPECT_EQ((*stack)[0], top);
    ASSERT_TRUE(cell->TryGetEntity(entity));
    EXPECT_EQ(entity, top);
}

// Remove touches only the stack list. With a, b, a on the stack, removing a leaves b, a, so the
// search runs from the bottom and stops at the first match.
TEST_F(StackGridTest, RemoveTakesTheFirstOccurrenceOnlyAndLeavesTheCellReference) {
    EmptyBoard(3, 3);
    StackGridCell* cell = CellAt(2, 1);
    StackCharacter* a = NewCharacter();
    StackCharacter* b = NewCharacter();
    cell->AddEntity(a, 0);
    cell->AddEntity(b, 1);
    cell->AddEntity(a, 2);  // the same character twice, to see which entry goes
    cell->Remove(a);
    ASSERT_EQ(cell->Entities().size(), 2u);
    EXPECT_EQ(cell->Entities()[0], b);
    EXPECT_EQ(cell->Entities()[1], a);
    // Remove does not reset the character's own cell reference, so code that takes a character off
    // the board cannot use Cell() to learn whether it is still on a stack.
    EXPECT_EQ(a->Cell(), cell);
    cell->Remove(NewCharacter());  // not on the stack: nothing changes
    EXPECT_EQ(cell->Entities().size(), 2u);
}

TEST_F(StackGridTest, ClearEmptiesTheStackAndForgetsTheObstacle) {
    EmptyBoard(3, 3);
    StackGridCell* cell = CellAt(1, 0);
    cell->SetEntity(NewObstacle<PipeObstacle>(pipePrefab));
    cell->AddEntity(NewCharacter(), 0);
    // Both the obstacle slot and the stack are filled before this call. TryGetEntity falls back
    // from one to the other, so its failure afterwards proves that both were emptied.
    cell->Clear();
    GridEntity* entity = nullptr;
    EXPECT_FALSE(cell->HasEntity());
    EXPECT_FALSE(cell->TryGetEntity(entity));
    EXPECT_EQ(entity, nullptr);
}

// A 1 x 1 board has a single cell, so the second board must be served by the very cell the first
// one returned. Anything left in its stack or obstacle slot would then show up on the new board.
TEST_F(StackGridTest, ACellTakenBackByThePoolComesOutEmpty) {
    EmptyBoard(1, 1);
    StackGridCell* cell = CellAt(0, 0);
    cell->AddEntity(NewCharacter(), 0);
    cell->SetEntity(NewObstacle<BoxObstacle>(boxPrefab));
    EmptyBoard(1, 1);  // the old cell goes back to the pool and is handed out again
    StackGridCell* again = CellAt(0, 0);
    EXPECT_EQ(again, cell) << "the pool reuses the cell";
    GridEntity* entity = nullptr;
    EXPECT_FALSE(again->TryGetEntity(entity));
    EXPECT_TRUE(again->Entities().empty());
}

TEST_F(StackGridTest, AddingNothingIsRefusedWithTheCellError) {
    EmptyBoard(3, 3);
    StackGridCell* cell = CellAt(1, 1);
    cell->AddEntity(nullptr, 0);
    // The expected text holds the literal placeholder {name}; the log is matched against the
    // message as written there, not against the name of a cell.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot set null as new entity to Cell '{name}'"));
    EXPECT_FALSE(cell->HasEntity());
}

// One layer with its two gap sizes and the results expected from them. Both offsets are gap times
// layer, while the collider moves by at most one active gap: layer 4 with gaps 0.5 and 1.5 gives
// offsets 2 and 6 but a collider shift of 1.5.
struct LayerCase {
    int layer;
    float inactiveGap;
    float activeGap;
    float localY;          // inactive gap x layer
    float inactiveOffset;  // passed to SetOffsetY
    float activeOffset;
    float colliderOffset;
};

// Combines the board helpers with the layer table, so that every row runs on a fresh fixture.
class StackLayerHeightTest : public StackGridTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(StackLayerHeightTest, ACharacterStandsAtTheHeightOfItsLayer) {
    const LayerCase& c = GetParam();
    grid->gridCellInactiveEntityGapSize = c.inactiveGap;
    grid->gridCellActiveEntityGapSize = c.activeGap;
    EmptyBoard(3, 3);
    StackGridCell* cell = CellAt(1, 2);
    StackCharacter* character = NewCharacter();
    // The character is turned away first so that the rotation check below means something:
    // AddEntity has to reset the local rotation, not merely keep an identity it already had.
    character->transform().SetRotation(engine::EulerToQuat(Vec3(0, 90, 0)));
    cell->AddEntity(character, c.layer);

    EXPECT_EQ(&character->transform().Parent()->gameObject(), &cell->gameObject());
    EXPECT_TRUE(engine::Approximately(character->transform().LocalPosition(), Vec3(0.0f, c.localY, 0.0f)));
    // The dot product of two unit quaternions is 1 when they are the same rotation. Had the 90
    // degree turn survived, it would be about 0.71.
    EXPECT_TRUE(engine::Approximately(glm::dot(character->transform().LocalRotation(), engine::QuatIdentity()), 1.0f));
    EXPECT_FLOAT_EQ(character->InactiveOffsetY(), c.inactiveOffset);
    EXPECT_FLOAT_EQ(character->ActiveOffsetY(), c.activeOffset);
    // The character moves its collision volume down by the offset it was given.
    EXPECT_FLOAT_EQ(character->Collider()->Center().y, kColliderCentreY - c.colliderOffset);
    EXPECT_EQ(character->Cell(), cell);
    ASSERT_EQ(cell->Entities().size(), 1u);
}

// With equal gaps a mix-up of the two would go unnoticed, so the last three rows use 0.5 and 1.5.
// At layer 2 they give a standing height of 1, an active offset of 3 and a collider shift of 1.5.
INSTANTIATE_TEST_SUITE_P(Layers, StackLayerHeightTest,
                         ::testing::Values(
                             // Both gaps one unit: layer 3 gives 3, 3 and one gap.
                             LayerCase{3, 1.0f, 1.0f, 3.0f, 3.0f, 3.0f, 1.0f},
                             LayerCase{1, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
                             LayerCase{0, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                             // Different gaps show which one goes where: the collider follows the active gap, and
                             // stops growing after layer 1.
                             LayerCase{1, 0.5f, 1.5f, 0.5f, 0.5f, 1.5f, 1.5f},
                             LayerCase{2, 0.5f, 1.5f, 1.0f, 1.0f, 3.0f, 1.5f},
                             LayerCase{4, 0.5f, 1.5f, 2.0f, 2.0f, 6.0f, 1.5f}));

// ---- Walkability ----------------------------------------------------------------------------

TEST_F(StackGridTest, CharactersAndTheThreeObstaclesBlockTheirCellEmptyCellsDoNot) {
    // The text lists the back row first, so "# . X" is y = 2 and ". . ." is y = 0. The wall is
    // therefore at (0, 2), the box at (2, 2), the pipe at (0, 1) and the character at (2, 1), the
    // four cells named in the condition below.
    Play({{"# . X", "P . R", ". . ."}}, {{Int2(2, 2), {"G"}}, {Int2(0, 1), {"B"}, Int2(1, 0)}});
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) {
            const bool blocked = (x == 0 && y == 2) || (x == 2 && y == 2) || (x == 0 && y == 1) || (x == 2 && y == 1);
            EXPECT_EQ(Walkable(x, y), !blocked) << "cell " << x << ", " << y;
        }
}

// A plain StackGridEntity reports the kind Other. Filling the obstacle slot is thus not enough to
// block a node; the kind of the entity decides.
TEST_F(StackGridTest, AnEntityOfAnyOtherKindCanBeWalkedPast) {
    EmptyBoard(3, 3);
    GameObject* o = scene.CreateObject("Decoration");
    CellAt(1, 1)->SetEntity(o->AddComponent<StackGridEntity>());
    grid->UpdateAllBlockCells();
    EXPECT_TRUE(Walkable(1, 1));
}

// The board tells its entities and cells apart by the kind each gives, never by a wrong guess.
TEST_F(StackGridTest, EachEntityIsFoundAsItsOwnKindOnlyAndOnlyStackedCellsAsStackedCells) {
    EmptyBoard(3, 3);
    StackCharacter* character = NewCharacter();
    auto* box = NewObstacle<BoxObstacle>(boxPrefab);
    auto* pipe = NewObstacle<PipeObstacle>(pipePrefab);
    auto* wall = NewObstacle<WallObstacle>(wallPrefab);
    auto* other = scene.CreateObject("Decoration")->AddComponent<StackGridEntity>();
    struct Case {
        GridEntity* entity;
        StackEntityKind kind;
    };
    for (const Case& c :
         {Case{character, StackEntityKind::Character}, Case{box, StackEntityKind::Box},
          Case{pipe, StackEntityKind::Pipe}, Case{wall, StackEntityKind::Wall}, Case{other, StackEntityKind::Other}}) {
        SCOPED_TRACE(c.entity->gameObject().Name());
        EXPECT_EQ(KindOf(c.entity), c.kind);
        EXPECT_EQ(EntityAs<StackCharacter>(c.entity) != nullptr, c.kind == StackEntityKind::Character);
        EXPECT_EQ(EntityAs<BoxObstacle>(c.entity) != nullptr, c.kind == StackEntityKind::Box);
        EXPECT_EQ(EntityAs<PipeObstacle>(c.entity) != nullptr, c.kind == StackEntityKind::Pipe);
        EXPECT_EQ(EntityAs<const WallObstacle>(static_cast<const GridEntity*>(c.entity)) != nullptr,
                  c.kind == StackEntityKind::Wall);
    }
    EXPECT_EQ(EntityAs<StackCharacter>(static_cast<GridEntity*>(character)), character);
    // A null entity must come back as null, so callers may pass on the result of a lookup without
    // checking it first.
    EXPECT_EQ(EntityAs<StackCharacter>(static_cast<GridEntity*>(nullptr)), nullptr);

    _LMR::GridCell* stacked = CellAt(1, 1);
    EXPECT_EQ(StackGridCell::From(stacked), CellAt(1, 1));
    // A plain grid cell has no stack. From must answer null for it instead of casting it, and do
    // the same for a null cell.
    _LMR::GridCell* plain = scene.CreateObject("Plain cell")->AddComponent<_LMR::GridCell>();
    EXPECT_EQ(StackGridCell::From(plain), nullptr);
    EXPECT_EQ(StackGridCell::From(static_cast<const _LMR::GridCell*>(nullptr)), nullptr);
}

// The pathfinding grid is one node wider than the board on every side. On this 4 x 3 board the
// ring runs from x = -1 to 4 and y = -1 to 3, and only (0, -1) to (3, -1) stay open. The two front
// corners belong to the side columns and are blocked.
TEST_F(StackGridTest, TheRingIsBlockedExceptTheFrontRow) {
    EmptyBoard(4, 3);
    grid->UpdateAllBlockCells();
    for (int x = -1; x <= 4; ++x) EXPECT_FALSE(Walkable(x, 3)) << "back row " << x;
    for (int y = -1; y <= 3; ++y) {
        EXPECT_FALSE(Walkable(-1, y)) << "left column " << y;
        EXPECT_FALSE(Walkable(4, y)) << "right column " << y;
    }
    for (int x = 0; x < 4; ++x) EXPECT_TRUE(Walkable(x, -1)) << "front row " << x;
}

TEST_F(StackGridTest, WalkabilityIsWorkedOutAgainFromScratch) {
    Play({{". . .", ". R .", ". . ."}});
    EXPECT_FALSE(Walkable(1, 1));
    // The front row is left as it is, so a node blocked by hand there stays blocked.
    grid->SetCellWalkableTo(Int2(1, -1), false);
    // Taking the character off changes only the cell. Its node stays blocked until
    // UpdateAllBlockCells reads the cells again.
    CellAt(1, 1)->Remove(BottomAt(1, 1));
    grid->UpdateAllBlockCells();
    EXPECT_TRUE(Walkable(1, 1));
    EXPECT_FALSE(Walkable(1, -1));
    grid->SetCellWalkableTo(Int2(1, -1), true);
    EXPECT_TRUE(Walkable(1, -1));
}

TEST_F(StackGridTest, SetCellWalkableToReachesTheRingAndIgnoresWhatLiesBeyond) {
    EmptyBoard(3, 3);
    // SetCellWalkableTo takes board positions, and nodes are shifted by one: board (-1, -1) is
    // node (0, 0), and board (3, 3) is node (4, 4), the last one of a 3 x 3 board.
    grid->SetCellWalkableTo(Int2(-1, -1), false);
    grid->SetCellWalkableTo(Int2(3, 3), false);
    EXPECT_FALSE(grid->GetPathfinding()->GetNode(0, 0)->isWalkable);
    EXPECT_FALSE(grid->GetPathfinding()->GetNode(4, 4)->isWalkable);
    grid->SetCellWalkableTo(Int2(-2, 0), false);  // beyond the ring: nothing to change, no crash
    grid->SetCellWalkableTo(Int2(4, 1), false);
    // Counting over the whole grid also catches an out-of-range call that changed some other node.
    // The total can be exactly 2 because UpdateAllBlockCells has not run here, so the ring is
    // still open.
    int blocked = 0;
    for (int i = 0; i < grid->GetPathfinding()->GetGrid().NodeCount(); ++i)
        blocked += grid->GetPathfinding()->GetGrid().NodeAt(i).isWalkable ? 0 : 1;
    EXPECT_EQ(blocked, 2);
}

// ---- Readiness ------------------------------------------------------------------------------

TEST_F(StackGridTest, ALoneStackWithAFreeWayOutIsReadyAllTheWayUp) {
    // The first block of rows is the bottom layer and the second lies on top of it, so R and B
    // form one stack of two at (1, 2).
    Play({{". R .", ". . .", ". . ."}, {". B .", ". . .", ". . ."}});
    auto stack = StackAt(1, 2);
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_TRUE(stack[0]->IsReady());
    EXPECT_TRUE(stack[1]->IsReady());
    ASSERT_TRUE(stack[0]->SearchPath().has_value());
}

// The row of three closes the full width, and the ring closes both sides, so no way round exists
// for the stack at the back. Each G has an empty cell in front of it and leaves freely.
TEST_F(StackGridTest, AFullRowInFrontBlocksTheStackBehindItButIsReadyItself) {
    Play({{". R .", "G G G", ". . ."}, {". B .", ". . .", ". . ."}});
    for (StackCharacter* character : StackAt(1, 2)) EXPECT_FALSE(character->IsReady());
    EXPECT_FALSE(BottomAt(1, 2)->SearchPath().has_value());
    for (int x = 0; x < 3; ++x) EXPECT_TRUE(BottomAt(x, 1)->IsReady()) << x;
}

// A cell code to put in front of the character, and whether it shuts the way out.
struct BlockerCase {
    const char* code;
    bool blocks;
};

class StackBlockerTest : public StackGridTest, public ::testing::WithParamInterface<BlockerCase> {};

// A one-column board: the character at the back can only leave through the cell in front.
TEST_P(StackBlockerTest, WhatStandsInFrontDecidesWhetherTheCharacterCanLeave) {
    const std::vector<Contents> contents = {{Int2(0, 0), {"G"}, Int2(0, 1)}};
    // The back row comes first, so R stands at (0, 1) and the tested code at (0, 0). With the side
    // columns of the ring blocked there is no detour. The contents are passed for every code,
    // though they describe only that front cell.
    Play({{"R", GetParam().code}}, contents);
    EXPECT_EQ(BottomAt(0, 1)->IsReady(), !GetParam().blocks) << GetParam().code;
}

// The empty cell is the control case: without it, a board on which nobody can ever leave would
// pass all the others.
INSTANTIATE_TEST_SUITE_P(Blockers, StackBlockerTest,
                         ::testing::Values(BlockerCase{"#", true}, BlockerCase{"X", true}, BlockerCase{"P", true},
                                           BlockerCase{"G", true}, BlockerCase{".", false}));

TEST_F(StackGridTest, AStackThatBecomesBlockedTurnsNotReadyAllTheWayUp) {
    Play({{". R .", ". . .", ". . ."}, {". B .", ". . .", ". . ."}});
    // Walls across the middle row, put in by hand.
    for (int x = 0; x < 3; ++x) CellAt(x, 1)->SetEntity(NewObstacle<WallObstacle>(wallPrefab));
    // The order matters. SetEntity changes only the cells; this call carries the new walls over to
    // the nodes, and the readiness search that follows works on those nodes.
    grid->UpdateAllBlockCells();
    grid->DefineReadyCharacters();
    for (StackCharacter* character : StackAt(1, 2)) EXPECT_FALSE(character->IsReady());
    // The upper character stands at the not-ready height of its layer.
    EXPECT_FLOAT_EQ(StackAt(1, 2)[1]->transform().LocalPosition().y, StackAt(1, 2)[1]->InactiveOffsetY());
}

TEST_F(StackGridTest, NothingIsReadyWhenTheExitLiesOverABlockedNodeOrOffTheGrid) {
    Play({{". . .", ". R .", "G . B"}});
    // Confirms that the board was open to begin with, so that the later answers come from moving
    // the exit alone. No cell changes in this test, which is why only DefineReadyCharacters is
    // called again.
    ASSERT_TRUE(BottomAt(0, 0)->IsReady());
    exit->transform().SetPosition(NodeWorld(3, 3, 0, 0));  // the blocked front corner of the ring
    grid->DefineReadyCharacters();
    EXPECT_FALSE(BottomAt(0, 0)->IsReady());
    EXPECT_FALSE(BottomAt(2, 0)->IsReady());
    EXPECT_FALSE(BottomAt(1, 1)->IsReady());
    exit->transform().SetPosition(Vec3(40.0f, 0.0f, -40.0f));  // outside the pathfinding grid
    grid->DefineReadyCharacters();
    EXPECT_FALSE(BottomAt(0, 0)->IsReady());
}

TEST_F(StackGridTest, ReadinessIsAskedOfTheBottomCharacterWithTheOnesAboveIt) {
    // Three layers on a 1 x 1 board, one character each, so the whole board is a single stack.
    Play({{"R"}, {"G"}, {"B"}});
    auto stack = StackAt(0, 0);
    ASSERT_EQ(stack.size(), 3u);
    // Whatever the upper characters were, they take the answer of the bottom one's search.
    stack[0]->SetIsReady(false);
    stack[1]->SetIsReady(false);
    stack[2]->SetIsReady(false);
    grid->DefineReadyCharacters();
    for (StackCharacter* character : stack) EXPECT_TRUE(character->IsReady());
    EXPECT_TRUE(stack[0]->SearchPath().has_value());
}

// Readiness comes from one flood from the exit and is told only to stacks that changed; on any
// board, after any change, every character must still be ready exactly when its stack's bottom
// character finds a path of its own.
TEST_F(StackGridTest, EveryStackIsReadyExactlyWhenItsBottomCharacterFindsAPath) {
    // The fixed seed makes a failing round repeatable with the same standard library. The
    // distributions are implementation-defined, so another library may draw other boards.
    std::mt19937 rng(1225u);
    // Listing "." twice makes a third of the base cells empty on average, half of them characters
    // and a sixth walls, which keeps both open and closed boards likely.
    const char* codes[] = {"R", "G", "B", "#", ".", "."};
    int stacks = 0, ready = 0;
    for (int round = 0; round < 40; ++round) {
        const int width = std::uniform_int_distribution<int>(1, 9)(rng);
        const int height = std::uniform_int_distribution<int>(1, 9)(rng);
        const int layers = std::uniform_int_distribution<int>(1, 3)(rng);
        // Indexed by layer, then text row, then character. Codes are one character long with a
        // space between, so cell x sits at index 2 * x of its row.
        std::vector<std::vector<std::string>> text(static_cast<size_t>(layers));
        for (int layer = 0; layer < layers; ++layer)
            for (int y = 0; y < height; ++y) {
                std::string row;
                for (int x = 0; x < width; ++x) {
                    // Upper layers hold characters only, over characters.
                    std::string code = codes[std::uniform_int_distribution<int>(0, 5)(rng)];
                    if (layer > 0 &&
                        (code == "#" || text[0][static_cast<size_t>(y)][static_cast<size_t>(2 * x)] == '#'))
                        code = ".";
                    row += (x ? " " : "") + code;
                }
                text[static_cast<size_t>(layer)].push_back(row);
            }
        Play(text);
        // The check comes before the change. The first pass therefore tests the board as Play set
        // it up, and each later pass tests what the change before it left behind.
        for (int change = 0; change < 6; ++change) {
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    auto stack = StackAt(x, y);
                    if (stack.empty()) continue;
                    // The bottom character's own path search is the independent answer that the
                    // flood's result is held against. It is asked once and compared with every
                    // layer of the stack.
                    const bool expected = stack[0]->SearchPath().has_value();
                    for (StackCharacter* character : stack)
                        ASSERT_EQ(character->IsReady(), expected)
                            << "round " << round << " change " << change << " at " << x << "," << y;
                    ++stacks;
                    ready += expected ? 1 : 0;
                }
            // Change the board: a stack leaves, a wall goes up, or the exit moves along the front
            // row (now and then onto the blocked corner of the ring).
            const Int2 at(std::uniform_int_distribution<int>(0, width - 1)(rng),
                          std::uniform_int_distribution<int>(0, height - 1)(rng));
            // Two of the four values remove a stack, so the board tends to open up as often as
            // walls and exit moves together change it. Removing from a cell without a stack does
            // nothing.
            switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
                case 0:
                case 1:
                    for (StackCharacter* character : StackAt(at.x, at.y)) CellAt(at.x, at.y)->Remove(character);
                    break;
                case 2:
                    // Walls go only where no stack stands, so a cell never holds both a wall and
                    // characters.
                    if (StackAt(at.x, at.y).empty())
                        CellAt(at.x, at.y)->SetEntity(NewObstacle<WallObstacle>(wallPrefab));
                    break;
                default:
                    exit->transform().SetPosition(
                        NodeWorld(width, height, std::uniform_int_distribution<int>(0, width + 1)(rng), 0));
                    break;
            }
            grid->UpdateAllBlockCells();
            grid->DefineReadyCharacters();
        }
    }
    // Guards against a test that agrees only because nearly all stacks have the same answer. With
    // 1000 stacks checked, more than 200 and fewer than 800 must have been ready.
    EXPECT_GT(ready, stacks / 5);
    EXPECT_LT(ready, stacks - stacks / 5);
}

// ---- Neighbours and walls -------------------------------------------------------------------

TEST_F(StackGridTest, NeighboursComeDownUpLeftRightAndOffBoardOnesAreSkipped) {
    EmptyBoard(3, 3);
    auto positions = [&](Int2 p) {
        std::vector<Int2> out;
        for (_LMR::GridCell* cell : grid->GetNeighbours(p)) out.push_back(cell->GridPosition());
        return out;
    };
    EXPECT_EQ(positions(Int2(0, 0)), (std::vector<Int2>{Int2(0, 1), Int2(1, 0)}));
    EXPECT_EQ(positions(Int2(1, 1)), (std::vector<Int2>{Int2(1, 0), Int2(1, 2), Int2(0, 1), Int2(2, 1)}));
    EXPECT_EQ(positions(Int2(2, 2)), (std::vector<Int2>{Int2(2, 1), Int2(1, 2)}));
    // The centre itself may lie off the board; from the front row of the ring only the cell behind
    // it is found.
    EXPECT_EQ(positions(Int2(1, -1)), (std::vector<Int2>{Int2(1, 0)}));
    std::array<_LMR::GridCell*, 4> buffer{};
    // The buffer form returns how many cells it wrote and packs them from index 0. Down is off the
    // board here, so the first entry is the up neighbour, not a gap.
    EXPECT_EQ(grid->GetNeighbours(Int2(1, 0), buffer), 3);
    EXPECT_EQ(buffer[0]->GridPosition(), Int2(1, 1));
}

// A one-layer board, the cell whose surroundings are asked for, and the expected sum of direction
// bits.
struct WallMaskCase {
    std::vector<std::string> rows;
    Int2 centre;
    int mask;
};

class WallMaskTest : public StackGridTest, public ::testing::WithParamInterface<WallMaskCase> {};

TEST_P(WallMaskTest, BackAndSideEdgesAndWallCellsCountTheFrontRowNever) {
    Play({GetParam().rows});
    EXPECT_EQ(static_cast<int>(grid->GetNeighbourWallData(GetParam().centre)), GetParam().mask);
}

// In the third row the centre is (1, 0). Walls at (1, 1) and (2, 0) give Up and Right, 1 + 4, and
// those at (0, 0) and (0, 1) give Left and UpLeft, 64 + 128; (2, 1) is empty and adds nothing. The
// centre's own cell does not count: in the last row it is a wall, yet the mask is 0.
INSTANTIATE_TEST_SUITE_P(Masks, WallMaskTest,
                         ::testing::Values(
                             // The front left corner: Left and UpLeft (column -1 above row -1) only.
                             WallMaskCase{{". . .", ". . .", "# . ."}, Int2(0, 0), 64 + 128},
                             // The back right corner: Up, UpRight, Right, DownRight and UpLeft lie off the board.
                             WallMaskCase{{". . #", ". . .", ". . ."}, Int2(2, 2), 1 + 2 + 4 + 8 + 128},
                             // The middle of the front row with walls beside and behind it; row -1 never counts.
                             WallMaskCase{{". . .", "# # .", "# # #"}, Int2(1, 0), 1 + 4 + 64 + 128},
                             // Surrounded by walls.
                             WallMaskCase{{"# # #", "# # #", "# # #"}, Int2(1, 1), 255},
                             // A board cell holding a character or a box is no wall.
                             WallMaskCase{{"R X .", ". # .", ". . ."}, Int2(1, 1), 0}));

// The same board as the first mask case, checked by direction name as well as by sum, so that two
// swapped flag values cannot cancel out unnoticed.
TEST_F(StackGridTest, TheWallMaskOfTheFrontLeftCornerIs192) {
    Play({{". . .", ". . .", "# . ."}});
    const Direction8 mask = grid->GetNeighbourWallData(Int2(0, 0));
    EXPECT_TRUE(_LMR::HasFlag(mask, Direction8::Left));
    EXPECT_TRUE(_LMR::HasFlag(mask, Direction8::UpLeft));
    for (Direction8 d : {Direction8::DownLeft, Direction8::Down, Direction8::DownRight, Direction8::Up,
                         Direction8::UpRight, Direction8::Right})
        EXPECT_FALSE(_LMR::HasFlag(mask, d)) << static_cast<int>(d);
    EXPECT_EQ(static_cast<int>(mask), 192);
}

}  // namespace stack_grid_test
