// The board of a level part: row-major cells centred on the origin whatever the grid manager's
// position, the pathfinding grid with its border ring, position queries, cells holding entities,
// and a grid entity's path search to the exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/MeshRenderer.h"
#include "framework/data/GameSettings.h"
#include "framework/data/GridLevelPartData.h"
#include "framework/data/LevelPartData.h"
#include "framework/grid/GridCell.h"
#include "framework/grid/GridEntity.h"
#include "framework/grid/GridManager.h"
#include "framework/pathfinding/Pathfinding.h"
#include "framework/utils/DebugDraw.h"
#include "framework/utils/PathUtilities.h"
#include "support/GlmPrinters.h"
#include "support/GridTestKit.h"

using namespace _LMR;
using engine::Int2;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vec3;
using gridtest::RecordingEntity;

namespace {

// Compares each axis with a tolerance of 1e-4, since board positions come out of float arithmetic
// and parent transforms. The EXPECT checks let the test run on after a mismatch, and `what` is
// added to the message to tell apart several calls in one test.
void ExpectNear(Vec3 actual, Vec3 expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Gives each test a fresh scene with one GridManager but no board: a test may first change the
// prefab or the cell size, then calls Build, because Initialize is what reads them.
class GridManagerTest : public ::testing::Test {
protected:
    // Process-wide state is reset before anything is created, so that a current Pathfinding
    // instance or a draw sink of an earlier test cannot leak in. The prefab and cell size are
    // assigned before the first loop step, so the manager is fully configured when its first frame
    // runs.
    void SetUp() override {
        engine::ResetProcessState();
        engine::GameObject* object = scene.CreateObject("GridManager");
        // The odd position matters: boards must still come out centred on the world origin, so a
        // cell placed relative to the manager by mistake would show up as an offset of 3 or 7.
        object->transform().SetPosition(Vec3(3.0f, 0.0f, 7.0f));  // wherever the designer left it
        grid = object->AddComponent<GridManager>();
        grid->gridCellPrefab = &cellPrefab;
        grid->gridCellSize = 1;
        loop.Step();
    }
    void TearDown() override { engine::ResetProcessState(); }

    // Parts are held by unique_ptr, so a returned reference stays valid when a later call makes
    // the vector grow. The name counts up with the vector: Part0, Part1 and so on.
    const GridLevelPartData& MakePart(int width, int height) {
        parts.push_back(gridtest::Part("Part" + std::to_string(parts.size()), width, height));
        return *parts.back();
    }
    void Build(int width, int height) { grid->Initialize(&MakePart(width, height)); }

    // Fetches a cell that the test expects to exist. A miss is recorded as a failure but does not
    // stop the test, and null is returned, so ask only for positions on the current board.
    GridCell* CellAt(int x, int y) {
        GridCell* cell = nullptr;
        EXPECT_TRUE(grid->TryGetCell(Int2(x, y), cell)) << x << "," << y;
        return cell;
    }

    // Takes a copy from the scene's pool at the origin, without a cell. The scene owns it, so
    // tests keep only a raw pointer.
    RecordingEntity* SpawnEntity() {
        return scene.Pool().Spawn<RecordingEntity>(entityPrefab, Vec3(0.0f), engine::QuatIdentity());
    }

    // The prefabs outlive the scene that holds their copies.
    engine::Prefab cellPrefab = gridtest::CellPrefab();
    engine::Prefab entityPrefab = gridtest::EntityPrefab<RecordingEntity>("Character");
    LogCapture log;
    engine::ManualClock clock{10.0f};
    // Members are destroyed in reverse order of declaration: the loop goes before the scene and
    // clock it refers to, and the scene goes before the prefabs. Keep this order when adding
    // members.
    engine::Scene scene;
    engine::FrameLoop loop{scene, clock};
    std::vector<std::unique_ptr<GridLevelPartData>> parts;
    // Not owned; the scene holds the component.
    GridManager* grid = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Board building

TEST_F(GridManagerTest, BoardIsRowMajorNamedAndCentredOnTheOrigin) {
    Build(5, 7);
    EXPECT_EQ(grid->Width(), 5);
    EXPECT_EQ(grid->Height(), 7);
    ASSERT_EQ(grid->Cells().size(), 35u);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Row-major order: the index is x + y * width, so cell (4, 6) of this 5 x 7 board is
            // index 4 + 6 * 5 = 34, the last one.
            GridCell* cell = grid->Cells()[static_cast<size_t>(x + y * 5)];
            EXPECT_EQ(cell->GridPosition(), Int2(x, y));
            EXPECT_EQ(cell, grid->GetCell(x, y));
            EXPECT_EQ(cell->gameObject().Name(), "Cell (" + std::to_string(x) + ", " + std::to_string(y) + ")");
            EXPECT_EQ(cell->transform().Parent(), &grid->transform());
            // The board's y runs along world z. Centring subtracts half of (count - 1) on each
            // axis: (5 - 1) / 2 = 2 and (7 - 1) / 2 = 3, so cell (0, 0) lies at (-2, 0, -3) and
            // cell (4, 6) at (2, 0, 3).
            ExpectNear(cell->transform().Position(), Vec3(x - 2.0f, 0.0f, y - 3.0f));
            ExpectNear(cell->transform().LocalScale(), Vec3(1.0f));
        }
    }
}

// Each Initialize shifts the manager by the first cell's offset from the centre, and the shifts
// add up: (3, 0, 7) becomes (1, 0, 4) and then (-1, 0, 1). The cells are children of the manager,
// yet their world positions must be the same for both boards.
TEST_F(GridManagerTest, TwoSuccessivePartsKeepTheFirstCellInPlaceWhileTheManagerMoves) {
    const Vec3 before = grid->transform().Position();
    Build(5, 7);
    ExpectNear(CellAt(0, 0)->transform().Position(), Vec3(-2.0f, 0.0f, -3.0f), "first part");
    const Vec3 afterFirst = grid->transform().Position();
    ExpectNear(afterFirst, before + Vec3(-2.0f, 0.0f, -3.0f));

    Build(5, 7);
    ExpectNear(CellAt(0, 0)->transform().Position(), Vec3(-2.0f, 0.0f, -3.0f), "second part");
    ExpectNear(CellAt(4, 6)->transform().Position(), Vec3(2.0f, 0.0f, 3.0f), "second part");
    ExpectNear(grid->transform().Position(), afterFirst + Vec3(-2.0f, 0.0f, -3.0f));
}

// Going from 9 cells to 4 must return the old cells to the pool before new ones are taken: 4 of
// the 9 are reused and 5 stay free. Had the new board been built first, the pool would have needed
// extra copies and the counts would differ.
TEST_F(GridManagerTest, ANewBoardReusesTheCellsOfThePreviousOne) {
    Build(3, 3);
    std::vector<GridCell*> first(grid->Cells().begin(), grid->Cells().end());
    Build(2, 2);
    EXPECT_EQ(grid->Cells().size(), 4u);
    EXPECT_EQ(scene.Pool().FreeCount(cellPrefab), 5);
    // Each old cell is either on the new board or in the pool, never both and never neither.
    for (GridCell* cell : first) {
        const bool inNewBoard = std::find(grid->Cells().begin(), grid->Cells().end(), cell) != grid->Cells().end();
        EXPECT_EQ(cell->gameObject().IsInPool(), !inNewBoard);
    }
    // The reused cells took their new places and names.
    EXPECT_EQ(CellAt(1, 1)->gameObject().Name(), "Cell (1, 1)");
    ExpectNear(CellAt(1, 1)->transform().Position(), Vec3(0.5f, 0.0f, 0.5f));
}

// One board size with its expected placement. On each axis the first cell is at -(count - 1) / 2 *
// cellSize, and the node origin lies 1.5 * cellSize further out: one cell for the border ring and
// half a cell to get from centre to corner. For 3 x 2 cells of size 3, x gives -3 and -7.5, z
// gives -1.5 and -6.
struct Geometry {
    int width;
    int height;
    int cellSize;
    Vec3 firstCell;   // world position of cell (0, 0)
    Vec3 nodeOrigin;  // outer corner of pathfinding node (0, 0)
};

class BoardGeometry : public GridManagerTest, public ::testing::WithParamInterface<Geometry> {};

// The cell size scales the cells and the offset of the node origin, but the nodes themselves stay
// 1 wide. The grid has two more nodes than cells on each axis, one for the border on either side.
TEST_P(BoardGeometry, CellsAndPathfindingGridFollowTheCellSize) {
    const Geometry& g = GetParam();
    grid->gridCellSize = g.cellSize;
    Build(g.width, g.height);
    ExpectNear(CellAt(0, 0)->transform().Position(), g.firstCell, "cell (0, 0)");
    ExpectNear(CellAt(0, 0)->transform().LocalScale(), Vec3(static_cast<float>(g.cellSize)), "scale");
    Pathfinding* pathfinding = grid->GetPathfinding();
    ASSERT_NE(pathfinding, nullptr);
    EXPECT_EQ(pathfinding->GetGrid().GetWidth(), g.width + 2);
    EXPECT_EQ(pathfinding->GetGrid().GetHeight(), g.height + 2);
    EXPECT_FLOAT_EQ(pathfinding->GetGrid().GetCellSize(), 1.0f);
    ExpectNear(pathfinding->GetGrid().GetOriginPosition(), g.nodeOrigin, "node origin");
}

// The size 10 case shows the drift in numbers: 5 + 2 = 7 nodes of width 1 span x from -35 to -28,
// while cell (0, 0) stands at x = -20. Only cell size 1 makes the two grids line up.
INSTANTIATE_TEST_SUITE_P(GridManager, BoardGeometry,
                         ::testing::Values(Geometry{5, 7, 1, {-2.0f, 0.0f, -3.0f}, {-3.5f, 0.0f, -4.5f}},
                                           Geometry{4, 4, 1, {-1.5f, 0.0f, -1.5f}, {-3.0f, 0.0f, -3.0f}},
                                           Geometry{1, 1, 1, {0.0f, 0.0f, 0.0f}, {-1.5f, 0.0f, -1.5f}},
                                           // The designer's default: cells and nodes drift apart.
                                           Geometry{5, 7, 10, {-20.0f, 0.0f, -30.0f}, {-35.0f, 0.0f, -45.0f}},
                                           Geometry{3, 2, 3, {-3.0f, 0.0f, -1.5f}, {-7.5f, 0.0f, -6.0f}}));

// The border ring shifts the indices by one, so cell (x, y) belongs to node (x + 1, y + 1). For 4
// x 3 cells the node origin is at x = -3, which puts the centre of node 1 at -3 + 1.5 = -1.5, the
// same x as cell 0.
TEST_F(GridManagerTest, WithCellSizeOneEveryCellSitsOnItsNodeOfTheRing) {
    Build(4, 3);
    const PathfindingGrid& nodes = grid->GetPathfinding()->GetGrid();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            ExpectNear(CellAt(x, y)->transform().Position(), nodes.GetWorldPosition(x + 1, y + 1));
}

TEST_F(GridManagerTest, EveryPartGetsAFreshWalkablePathfindingGridThatBecomesCurrent) {
    Build(3, 3);
    Pathfinding* first = grid->GetPathfinding();
    EXPECT_EQ(Pathfinding::Instance(), first);
    // Blocks a node of the first grid, so that the final loop would notice if walkability were
    // carried over to the second.
    first->GetNode(2, 2)->SetIsWalkable(false);

    Build(3, 3);
    Pathfinding* second = grid->GetPathfinding();
    EXPECT_EQ(Pathfinding::Instance(), second);
    const PathfindingGrid& nodes = second->GetGrid();
    for (int i = 0; i < nodes.NodeCount(); ++i) EXPECT_TRUE(nodes.NodeAt(i).isWalkable) << i;
}

// The pathfinder is reachable in three ways: from the manager, as a scene service and as the
// static instance. Once the manager is destroyed and a frame has run, the last two must give null
// rather than a stale pointer.
TEST_F(GridManagerTest, ThePathfinderIsTheScenesServiceAndLeavesWithItsGridManager) {
    Build(3, 3);
    EXPECT_EQ(scene.Service<Pathfinding>(), grid->GetPathfinding());
    scene.Destroy(&grid->gameObject());
    loop.Step();
    EXPECT_EQ(scene.Service<Pathfinding>(), nullptr);
    EXPECT_EQ(Pathfinding::Instance(), nullptr);
}

// Initialize must check the part before it touches anything: size, cells, pathfinder and position
// are compared with copies taken beforehand, so a refusal halfway through would be caught.
TEST_F(GridManagerTest, APartThatIsNotAGridPartLeavesThePreviousBoardAsItWas) {
    Build(3, 4);
    std::vector<GridCell*> cells(grid->Cells().begin(), grid->Cells().end());
    Pathfinding* pathfinding = grid->GetPathfinding();
    const Vec3 position = grid->transform().Position();
    LevelPartData plainPart("Plain");

    // The casts give both list elements one type, without which the braced list could not be
    // deduced. The log is cleared on each pass, so both the plain part and null must report the
    // error themselves.
    for (const LevelPartData* part :
         {static_cast<const LevelPartData*>(&plainPart), static_cast<const LevelPartData*>(nullptr)}) {
        log.Clear();
        grid->Initialize(part);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot initialize grid without a _LMR.GridLevelPartData"));
        EXPECT_EQ(grid->Width(), 3);
        EXPECT_EQ(grid->Height(), 4);
        EXPECT_EQ(std::vector<GridCell*>(grid->Cells().begin(), grid->Cells().end()), cells);
        EXPECT_EQ(grid->GetPathfinding(), pathfinding);
        ExpectNear(grid->transform().Position(), position);
    }
}

TEST_F(GridManagerTest, WithoutACellPrefabTheBoardIsEmptyAndQueriesFindNothing) {
    grid->gridCellPrefab = nullptr;
    Build(3, 3);
    // One error for the whole board, not one for each of the 9 cells.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(grid->Cells().empty());
    GridCell* cell = nullptr;
    EXPECT_FALSE(grid->TryGetCell(Int2(1, 1), cell));
    EXPECT_EQ(cell, nullptr);
}

// The first copy shows that the prefab lacks a GridCell. It goes back to the pool and building
// stops there, which is why one free copy is expected rather than four.
TEST_F(GridManagerTest, ACellPrefabWithoutAGridCellBuildsNoBoard) {
    engine::Prefab plain{"NotACell", [](engine::Scene& s) { return s.CreateObject("NotACell"); }};
    grid->gridCellPrefab = &plain;
    Build(2, 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cell prefab 'NotACell' has no GridCell"));
    EXPECT_TRUE(grid->Cells().empty());
    EXPECT_EQ(scene.Pool().FreeCount(plain), 1);
}

// ---------------------------------------------------------------------------------------------
// Position queries

TEST_F(GridManagerTest, TryGetCellOffTheBoardIsFalseWithNone) {
    Build(5, 7);
    // Each axis needs its own bounds check. (5, 0) would give index 5 + 0 * 5 = 5, which exists
    // but is cell (0, 1), so checking the index alone would return a wrong cell.
    for (Int2 off : {Int2(-1, 0), Int2(5, 0), Int2(0, -1), Int2(0, 7), Int2(-1, -1), Int2(5, 7)}) {
        // Starts from a real cell, so the null check below proves that a failed query overwrites
        // its out argument.
        GridCell* cell = CellAt(0, 0);
        EXPECT_FALSE(grid->TryGetCell(off, cell)) << off.x << "," << off.y;
        EXPECT_EQ(cell, nullptr);
        EXPECT_FALSE(grid->GetCell(off, cell));
        EXPECT_FALSE(grid->IsValidPosition(off));
    }
    GridCell* cell = nullptr;
    EXPECT_TRUE(grid->GetCell(Int2(4, 6), cell));
    EXPECT_EQ(cell->GridPosition(), Int2(4, 6));
    EXPECT_TRUE(grid->IsValidPosition(Int2(4, 6)));
}

// On narrow boards one cell can be several corners at once, and the expected value records which
// one is reported. Row y = 0 is the bottom and x = 0 the left side.
struct CornerCase {
    int width;
    int height;
    Int2 position;
    CornerType expected;
};

class Corners : public GridManagerTest, public ::testing::WithParamInterface<CornerCase> {};

// The order of the checks shows where corners coincide: BottomLeft wins on a 1 x 1 board,
// BottomRight beats TopRight on a single row, and TopRight beats TopLeft on a single column.
TEST_P(Corners, FirstMatchingCornerWins) {
    const CornerCase& c = GetParam();
    Build(c.width, c.height);
    // Starts as a real corner, so the None cases pass only if the query writes None itself.
    CornerType corner = CornerType::TopLeft;
    const bool isCorner = grid->IsCornerPosition(c.position.x, c.position.y, corner);
    EXPECT_EQ(corner, c.expected);
    EXPECT_EQ(isCorner, c.expected != CornerType::None);
    // The overload without an out argument must agree with the full one.
    EXPECT_EQ(grid->IsCornerPosition(c.position), isCorner);
}

INSTANTIATE_TEST_SUITE_P(
    GridManager, Corners,
    ::testing::Values(CornerCase{1, 1, {0, 0}, CornerType::BottomLeft},
                      // One column: the top cell is found as TopRight before TopLeft.
                      CornerCase{1, 4, {0, 3}, CornerType::TopRight}, CornerCase{1, 4, {0, 1}, CornerType::None},
                      CornerCase{1, 4, {0, 0}, CornerType::BottomLeft},
                      // One row: the right cell is BottomRight.
                      CornerCase{4, 1, {3, 0}, CornerType::BottomRight}, CornerCase{4, 1, {1, 0}, CornerType::None},
                      CornerCase{3, 4, {0, 0}, CornerType::BottomLeft},
                      CornerCase{3, 4, {2, 0}, CornerType::BottomRight}, CornerCase{3, 4, {2, 3}, CornerType::TopRight},
                      CornerCase{3, 4, {0, 3}, CornerType::TopLeft}, CornerCase{3, 4, {1, 1}, CornerType::None},
                      CornerCase{3, 4, {0, 2}, CornerType::None}, CornerCase{3, 4, {-1, 0}, CornerType::None}));

// GetHorizontal takes a y and lists cells by rising x; GetVertical takes an x and lists them by
// rising y. On a 3 x 4 board that gives 3 and 4 cells.
TEST_F(GridManagerTest, RowsAndColumnsListTheirCellsInOrder) {
    Build(3, 4);
    const std::optional<std::vector<GridCell*>> row = grid->GetHorizontal(2);
    ASSERT_TRUE(row.has_value());
    ASSERT_EQ(row->size(), 3u);
    for (int x = 0; x < 3; ++x) EXPECT_EQ((*row)[static_cast<size_t>(x)]->GridPosition(), Int2(x, 2));

    const std::optional<std::vector<GridCell*>> column = grid->GetVertical(1);
    ASSERT_TRUE(column.has_value());
    ASSERT_EQ(column->size(), 4u);
    for (int y = 0; y < 4; ++y) EXPECT_EQ((*column)[static_cast<size_t>(y)]->GridPosition(), Int2(1, y));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Valid values run from 0 to count - 1, so 7 is the first bad row of seven and 5 the first bad
// column of five. An empty optional sets a refused query apart from an empty list.
TEST_F(GridManagerTest, RowsAndColumnsOffTheBoardAreNoneWithAnError) {
    Build(5, 7);
    EXPECT_FALSE(grid->GetHorizontal(7).has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Y value 7 is not valid."));
    EXPECT_FALSE(grid->GetHorizontal(-1).has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Y value -1 is not valid."));
    EXPECT_FALSE(grid->GetVertical(5).has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "X value 5 is not valid."));
    EXPECT_FALSE(grid->GetVertical(-2).has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "X value -2 is not valid."));
}

// The board keeps its 3 x 2 size although no cells were built, so row 1 and column 2 pass the
// range check and fail at the lookup instead. The error names the first cell in listing order: (0,
// 1) for the row, (2, 0) for the column.
TEST_F(GridManagerTest, ARowWhoseCellsAreMissingNamesTheFirstMissingCell) {
    grid->gridCellPrefab = nullptr;
    Build(3, 2);
    log.Clear();
    EXPECT_FALSE(grid->GetHorizontal(1).has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Couldn't get Cell at position (0, 1)"));
    EXPECT_FALSE(grid->GetVertical(2).has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Couldn't get Cell at position (2, 0)"));
}

// ---------------------------------------------------------------------------------------------
// Cells and entities

TEST_F(GridManagerTest, SetEntityPutsTheEntityAtTheCellsCentreAndLinksBothWays) {
    // Cell size 2 scales the cells by 2, so an entity that simply inherited its parent's scale
    // would double in size. Its own local scale has to make up for that.
    grid->gridCellSize = 2;
    Build(3, 3);
    GridCell* cell = CellAt(2, 1);
    RecordingEntity* entity = SpawnEntity();
    // Moves and turns the entity first, so that the checks below show SetEntity resetting both.
    entity->transform().SetPosition(Vec3(9.0f, 4.0f, 9.0f));
    entity->transform().SetEulerAngles(Vec3(0.0f, 90.0f, 0.0f));

    cell->SetEntity(entity);
    EXPECT_EQ(entity->transform().Parent(), &cell->transform());
    ExpectNear(entity->transform().LocalPosition(), Vec3(0.0f));
    ExpectNear(entity->transform().Position(), cell->transform().Position());
    // A quaternion and its negation stand for the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_TRUE(
        engine::Approximately(glm::abs(glm::dot(entity->transform().LocalRotation(), engine::QuatIdentity())), 1.0f));
    // The entity keeps its own size on a scaled cell.
    ExpectNear(entity->transform().LossyScale(), Vec3(1.0f));
    EXPECT_EQ(entity->Cell(), cell);

    EXPECT_TRUE(cell->HasEntity());
    GridEntity* held = nullptr;
    EXPECT_TRUE(cell->TryGetEntity(held));
    EXPECT_EQ(held, entity);
}

TEST_F(GridManagerTest, SettingNoEntityIsRefusedAndTheCellKeepsItsEntity) {
    Build(2, 2);
    GridCell* cell = CellAt(0, 0);
    RecordingEntity* entity = SpawnEntity();
    cell->SetEntity(entity);
    cell->SetEntity(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot set null as new entity to Cell '{name}'"));
    GridEntity* held = nullptr;
    EXPECT_TRUE(cell->TryGetEntity(held));
    EXPECT_EQ(held, entity);
}

// Cell::Clear cuts only the link from cell to entity; the entity still names its cell until its
// own Clear or SetCell. Code that wants both sides gone has to clear both.
TEST_F(GridManagerTest, ClearForgetsTheEntityButTheEntityKeepsItsCell) {
    Build(2, 2);
    GridCell* cell = CellAt(1, 0);
    RecordingEntity* entity = SpawnEntity();
    cell->SetEntity(entity);
    cell->Clear();
    EXPECT_FALSE(cell->HasEntity());
    // Starts as the entity, so the null below must have been written by TryGetEntity.
    GridEntity* held = entity;
    EXPECT_FALSE(cell->TryGetEntity(held));
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(entity->Cell(), cell);

    entity->Clear();
    EXPECT_EQ(entity->Cell(), nullptr);
    entity->SetCell(cell);
    EXPECT_EQ(entity->Cell(), cell);
}

TEST_F(GridManagerTest, ACellWhoseEntityWasDestroyedHoldsNothing) {
    Build(2, 2);
    GridCell* cell = CellAt(0, 1);
    cell->SetEntity(SpawnEntity());
    // Reaches the entity as the cell's first child, where SetEntity put it. No frame runs before
    // the checks, so the cell must notice the destroyed entity at once.
    scene.Destroy(&cell->transform().GetChild(0)->gameObject());
    EXPECT_FALSE(cell->HasEntity());
    GridEntity* held = nullptr;
    EXPECT_FALSE(cell->TryGetEntity(held));
}

// A cell can be used in a range-based for as a sequence of one, so code that loops over cells can
// take a single cell as well.
TEST_F(GridManagerTest, ACellYieldsItselfOnce) {
    Build(2, 2);
    GridCell* cell = CellAt(1, 1);
    std::vector<GridCell*> seen;
    for (GridCell* c : *cell) seen.push_back(c);
    EXPECT_EQ(seen, std::vector<GridCell*>{cell});
}

// Rebuilding must detach entities before their cells are pooled. Otherwise they would be hidden
// along with the cell or turn up as children on the next board. The entity stays active, without a
// parent, at the same world position, here (0.5, 0, 0.5), and whoever spawned it remains
// responsible for despawning it.
TEST_F(GridManagerTest, ANewBoardForgetsTheEntitiesAndLetsThemGoWithoutDespawningThem) {
    Build(2, 2);
    GridCell* cell = CellAt(1, 1);
    RecordingEntity* entity = SpawnEntity();
    cell->SetEntity(entity);
    const Vec3 standing = entity->transform().Position();

    Build(2, 2);
    // The cell went back to the pool (and may be out again) without its entity.
    for (GridCell* c : grid->Cells()) EXPECT_FALSE(c->HasEntity());
    EXPECT_EQ(entity->despawnCount, 0);
    EXPECT_EQ(entity->transform().Parent(), nullptr);
    EXPECT_TRUE(entity->gameObject().ActiveInHierarchy());
    ExpectNear(entity->transform().Position(), standing);
    for (GridCell* c : grid->Cells()) EXPECT_EQ(c->transform().ChildCount(), 0);
}

TEST_F(GridManagerTest, EntitiesShowHideAndRecolourThroughTheirRenderer) {
    RecordingEntity* entity = SpawnEntity();
    ASSERT_TRUE(entity->renderer);
    entity->SetVisibility(false);
    EXPECT_FALSE(entity->renderer->Enabled());
    EXPECT_FALSE(entity->renderer->ShouldDraw());
    entity->SetVisibility(true);
    EXPECT_TRUE(entity->renderer->ShouldDraw());
    const engine::Color teal{0.0f, 0.5f, 0.5f, 1.0f};
    entity->SetColor(teal);
    EXPECT_EQ(entity->renderer->GetColor(), teal);

    // Another copy's material is its own.
    RecordingEntity* other = SpawnEntity();
    EXPECT_EQ(other->renderer->GetColor(), engine::Color::White());

    // Drops only the entity's handle to its renderer; the calls below must then do nothing,
    // without logging an error.
    other->renderer.Reset();
    other->SetVisibility(false);  // no renderer: nothing to do
    other->SetColor(teal);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// ---------------------------------------------------------------------------------------------
// Path search to the exit

// The scene's exit, where the stack game's row has it.
class FixedExit : public engine::Component, public ExitPointSource {
public:
    // Empty means the source exists but does not know its exit yet, which is a different case from
    // having no source at all.
    std::optional<Vec3> exit;
    // Registers under the interface type, so entities find the exit without knowing this class.
    // The tests run no frame between adding the component and searching, so they rely on Awake
    // having run by then.
    void Awake() override { GetScene().RegisterService<ExitPointSource>(this, *this); }
    std::optional<Vec3> ExitPoint() const override { return exit; }
};

// Adds to the base fixture a 3 x 3 board, an entity with game settings and an exit that can be
// set. The board has 5 x 5 nodes with centres from -2 to 2 on both axes, and the entity has no
// cell until Place is called.
class GridEntityPathTest : public GridManagerTest {
protected:
    // The base SetUp has to come first, since it creates the grid that Build uses.
    void SetUp() override {
        GridManagerTest::SetUp();
        Build(3, 3);  // cells at x, z in -1 .. 1; the front border row at z = -2
        // The last value, 4, is the factor in the number of smoothed points that the exit search
        // test expects.
        settings.pathSmoothingParameters = {0.5f, 10.0f, false, 4};
        entity = SpawnEntity();
        entity->SetGameSettings(&settings);
    }

    void Place(int x, int y) { CellAt(x, y)->SetEntity(entity); }
    // Takes a cell position and adds 1 on each axis for the border ring: cell (0, 1) blocks node
    // (1, 2).
    void Block(int x, int y) { grid->GetPathfinding()->GetNode(x + 1, y + 1)->SetIsWalkable(false); }
    // Creates the exit object on the first call and afterwards only changes its value, so a scene
    // never has two sources competing for the service.
    void ExitAt(std::optional<Vec3> exit) {
        if (exitSource == nullptr) exitSource = scene.CreateObject("Exit")->AddComponent<FixedExit>();
        exitSource->exit = exit;
    }

    GameSettings settings{"GameSettings"};
    RecordingEntity* entity = nullptr;
    FixedExit* exitSource = nullptr;
};

// From cell (1, 2) at z = 1 to the front border row at z = -2 the way passes four nodes, both ends
// included. All centres are whole numbers here, so exact comparison is fine.
TEST_F(GridEntityPathTest, PlainSearchReturnsTheNodeCentresAndStoresThem) {
    Place(1, 2);
    const auto& path =
        entity->SearchPath(grid->GetPathfinding(), Vec3(0.0f, 0.0f, 1.0f), Vec3(0.0f, 0.0f, -2.0f), false);
    const std::vector<Vec3> expected{{0, 0, 1}, {0, 0, 0}, {0, 0, -1}, {0, 0, -2}};
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, expected);
    EXPECT_EQ(entity->LastPath(), path);
}

// Rebuilds the expected result step by step: raw path, then only the corner points, then
// smoothing. The search must start at ground height although the entity is 2 up, so its first
// point has y = 0.
TEST_F(GridEntityPathTest, ExitSearchStartsOnTheGroundUnderTheEntityAndSmoothsTheWay) {
    ExitAt(Vec3(1.0f, 0.0f, -2.0f));  // front border row, under column 2
    Place(0, 2);
    entity->transform().SetLocalPosition(Vec3(0.0f, 2.0f, 0.0f));  // a character high on its stack
    Block(0, 1);                                                   // the way straight down is shut

    std::vector<Vec3> raw;
    ASSERT_TRUE(grid->GetPathfinding()->FindPath(Vec3(-1.0f, 0.0f, 1.0f), Vec3(1.0f, 0.0f, -2.0f), raw, false));
    const std::vector<Vec3> corners = PathUtilities::FilterStraightLines(raw);
    // Guards the test itself: with fewer than three corners the way would be straight and the
    // smoothing would not be exercised.
    ASSERT_GE(corners.size(), 3u);  // the way has turns
    const std::vector<Vec3> expected = PathUtilities::SmoothPath(corners, settings.pathSmoothingParameters, true);

    const auto& path = entity->SearchPath();
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, expected);
    // Each stretch between two neighbouring corners gives 4 points, so three corners would give (3
    // - 1) * 4 = 8.
    EXPECT_EQ(path->size(), (corners.size() - 1) * 4);
    EXPECT_EQ(path->front(), Vec3(-1.0f, 0.0f, 1.0f));
}

// The four nodes in a line are reduced to their two ends, and smoothing leaves these as they are
// instead of giving (2 - 1) * 4 = 4 points.
TEST_F(GridEntityPathTest, AStraightWayToTheExitEndsExactlyOnTheExit) {
    ExitAt(Vec3(0.0f, 0.0f, -2.0f));
    Place(1, 2);
    const auto& path = entity->SearchPath();
    const std::vector<Vec3> expected{{0, 0, 1}, {0, 0, -2}};
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, expected);
}

TEST_F(GridEntityPathTest, AFailedSearchStoresNoneAndSkipsTheSmoothing) {
    ExitAt(Vec3(0.0f, 0.0f, -2.0f));
    Place(1, 2);
    // Succeeds first, so that a path is stored and the failure below has something to replace.
    ASSERT_TRUE(entity->SearchPath().has_value());

    // Walls all around the entity's cell.
    Block(0, 2);
    Block(2, 2);
    Block(1, 1);
    grid->GetPathfinding()->GetNode(2, 4)->SetIsWalkable(false);
    int shapes = 0;
    // Set after the successful search, so only shapes drawn by the failing one are counted.
    DebugDraw::SetSink([&shapes](const DebugShape&) { ++shapes; });
    EXPECT_FALSE(entity->SearchPath().has_value());
    EXPECT_FALSE(entity->LastPath().has_value());
    EXPECT_EQ(shapes, 0);
}

// Three different reasons, each adding one error: no exit source, a source without a point, and a
// null pathfinder. The counts are running totals because the log is not cleared in between.
TEST_F(GridEntityPathTest, WithoutAnExitOrAPathfindingGridThereIsNoPath) {
    Place(1, 2);
    EXPECT_FALSE(entity->SearchPath().has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    ExitAt(std::nullopt);  // a row without its main waypoint yet
    EXPECT_FALSE(entity->SearchPath().has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 2);

    EXPECT_FALSE(entity->SearchPath(nullptr, Vec3(0.0f), Vec3(0.0f, 0.0f, -2.0f), true).has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

// All four nodes remain, where the same straight way with settings gives two points: without
// settings the corner filtering is skipped too. The missing settings are logged, but the search
// still counts as a success.
TEST_F(GridEntityPathTest, WithoutGameSettingsTheFoundPathIsKeptUnsmoothed) {
    entity->SetGameSettings(nullptr);
    ExitAt(Vec3(0.0f, 0.0f, -2.0f));
    Place(1, 2);
    const auto& path = entity->SearchPath();
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->size(), 4u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(GridEntityPathTest, TheExitGoesWithTheComponentThatKnowsIt) {
    ExitAt(Vec3(0.0f, 0.0f, -2.0f));
    Place(1, 2);
    ASSERT_EQ(entity->ExitPoint(), std::optional<Vec3>(Vec3(0.0f, 0.0f, -2.0f)));
    // No frame runs after this, so the service must be gone at once. Asking for the exit point
    // logs nothing; the single error comes from the search.
    scene.Destroy(&exitSource->gameObject());
    EXPECT_FALSE(entity->ExitPoint().has_value());
    EXPECT_FALSE(entity->SearchPath().has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);  // no exit point to search a path to
}

TEST_F(GridEntityPathTest, PathfindingDebugDrawsEveryNodeAndColoursItsDiagonal) {
    Block(1, 1);  // node (2, 2)
    std::vector<DebugShape> shapes;
    DebugDraw::SetSink([&shapes](const DebugShape& s) { shapes.push_back(s); });
    grid->ShowPathfindingDebug();
    // 5 x 5 nodes: two edges and a diagonal each, plus the two far edges of the grid.
    ASSERT_EQ(shapes.size(), 5u * 5u * 3u + 2u);
    int red = 0;
    for (const DebugShape& s : shapes) {
        if (s.color == DebugDraw::Red) {
            ++red;
            // Node (2, 2) spans world -0.5 .. 0.5 on both axes.
            ExpectNear(s.from, Vec3(-0.5f, 0.0f, -0.5f));
            ExpectNear(s.to, Vec3(0.5f, 0.0f, 0.5f));
        }
    }
    // Exactly one red line: the blocked node's diagonal. Edges and the diagonals of walkable nodes
    // must use other colours.
    EXPECT_EQ(red, 1);
}

}  // namespace
