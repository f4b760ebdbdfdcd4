/*
 * Runs the grid pathfinder on hand-written boards with exact expected paths, on seeded random
 * boards beside a reference implementation, and checks that one flood from an end agrees with a
 * separate search from each start. Search turns the returned nodes into coordinates, so whole
 * paths compare by value, and BlockTopAndSides builds the usual board. The tests change
 * walkability through the nodes and then search again on the same pathfinder, which brings out
 * state left over from an earlier search. Other tests cover the mapping between nodes and world
 * positions, the grid's change event and the pathfinder registered with the current scene.
 */
#include "framework/pathfinding/Pathfinding.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "support/GlmPrinters.h"
#include "support/ReferencePathfinder.h"

namespace {

using _LMR::Pathfinding;
using _LMR::PathfindingGrid;
using _LMR::PathNode;
using engine::Int2;
using engine::Vec3;

// The state is reset on both sides of a test, so a test neither depends on what ran before it nor
// leaves a current scene or other global state for the next one.
class PathfindingTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetProcessState(); }
    void TearDown() override { engine::ResetProcessState(); }
};

// Searches without diagonals and gives the path as coordinates, start and end included, or nullopt
// when there is none. Comparing coordinates instead of pointers lets a path be checked against a
// literal list or against the reference, which has no nodes of this grid.
std::optional<std::vector<Int2>> Search(Pathfinding& pathfinding, Int2 start, Int2 end) {
    std::vector<PathNode*> nodes;
    if (!pathfinding.FindPath(start.x, start.y, end.x, end.y, false, nodes)) {
        // The buffer was empty before the call, so this checks that a failed search leaves no
        // partial path in it.
        EXPECT_TRUE(nodes.empty());
        return std::nullopt;
    }
    std::vector<Int2> path;
    for (const PathNode* n : nodes) path.push_back({n->x, n->y});
    return path;
}

// The game's typical board: a 5 x 5 board inside its ring, where the top row and both side
// columns are blocked and the exit sits in the front row.
void BlockTopAndSides(Pathfinding& pathfinding) {
    PathfindingGrid& grid = pathfinding.GetGrid();
    for (int x = 0; x < grid.GetWidth(); ++x) pathfinding.GetNode(x, grid.GetHeight() - 1)->SetIsWalkable(false);
    // The side columns are blocked down to y = 0, so on a 7 x 7 grid the front row stays open only
    // from x = 1 to x = 5. The two top corners are set twice, which does no harm.
    for (int y = 0; y < grid.GetHeight(); ++y) {
        pathfinding.GetNode(0, y)->SetIsWalkable(false);
        pathfinding.GetNode(grid.GetWidth() - 1, y)->SetIsWalkable(false);
    }
}

// One board with one search on it. An expected value of nullopt means that no path may be found.
struct PathExample {
    const char* name;
    int width, height;
    bool ringBlocked;  // top row and side columns blocked
    // Blocked in addition to the ring, if there is one.
    std::vector<Int2> blocked;
    Int2 start, end;
    std::optional<std::vector<Int2>> expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the example's name
// instead of the bytes of the struct.
void PrintTo(const PathExample& ex, std::ostream* os) { *os << ex.name; }

class PathExamples : public PathfindingTest, public ::testing::WithParamInterface<PathExample> {};

// The whole path is compared, not just its length, so the choice between equally short paths is
// part of what is fixed here. From (1, 5) to (3, 0) on the ringed board there are 21 paths of 7
// steps (5 down, 2 right), and only the one that goes down first passes.
TEST_P(PathExamples, FindsExactlyTheExpectedPath) {
    const PathExample& ex = GetParam();
    Pathfinding pathfinding(ex.width, ex.height, Vec3(0.0f));
    if (ex.ringBlocked) BlockTopAndSides(pathfinding);
    for (Int2 b : ex.blocked) pathfinding.GetNode(b.x, b.y)->SetIsWalkable(false);

    auto path = Search(pathfinding, ex.start, ex.end);
    EXPECT_EQ(path, ex.expected);

    // The literal version agrees on every example too.
    reference::ReferencePathfinder literal(ex.width, ex.height);
    // The board is copied from the production nodes, not from the example, so the ring and the
    // extra blocked cells reach the reference without being worked out a second time.
    for (int y = 0; y < ex.height; ++y)
        for (int x = 0; x < ex.width; ++x) literal.SetWalkable(x, y, pathfinding.GetNode(x, y)->isWalkable);
    // Compared with the table and not with the path above, so a failure shows which of the two
    // implementations departed from the expected result.
    EXPECT_EQ(literal.FindPath(ex.start.x, ex.start.y, ex.end.x, ex.end.y), ex.expected);
}

using P = std::vector<Int2>;
// The examples also fix the rules for odd ends. A blocked end is never reached, but a blocked
// start is still searched from, and a start equal to its end gives a path of one node even when
// that node is blocked. Coordinates outside the grid give no path: on a height of 7, row 7 is the
// first one outside. The last argument makes the example's name part of the test name, so names
// must be unique and use only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Board, PathExamples,
    ::testing::Values(
        PathExample{"StraightDownThenAlongTheFront",
                    7,
                    7,
                    true,
                    {},
                    {1, 5},
                    {3, 0},
                    P{{1, 5}, {1, 4}, {1, 3}, {1, 2}, {1, 1}, {1, 0}, {2, 0}, {3, 0}}},
        PathExample{"CentreColumnStraightDown", 7, 7, true, {}, {3, 3}, {3, 0}, P{{3, 3}, {3, 2}, {3, 1}, {3, 0}}},
        PathExample{
            "AroundABlockedCell", 7, 7, true, {{2, 2}}, {2, 3}, {3, 0}, P{{2, 3}, {3, 3}, {3, 2}, {3, 1}, {3, 0}}},
        PathExample{"BlockedEnd", 7, 7, true, {{3, 0}}, {3, 3}, {3, 0}, std::nullopt},
        PathExample{"WalledIn", 7, 7, true, {{2, 4}, {1, 3}, {1, 5}}, {1, 4}, {3, 0}, std::nullopt},
        PathExample{"OpenEvenWidthFromTheLeft",
                    4,
                    3,
                    false,
                    {},
                    {0, 2},
                    {3, 0},
                    P{{0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        PathExample{"OpenEvenWidthFromTheRight",
                    4,
                    3,
                    false,
                    {},
                    {3, 2},
                    {0, 0},
                    P{{3, 2}, {3, 1}, {3, 0}, {2, 0}, {1, 0}, {0, 0}}},
        PathExample{
            "OpenOddWidthFromTheCentre", 5, 3, false, {}, {2, 2}, {0, 0}, P{{2, 2}, {2, 1}, {2, 0}, {1, 0}, {0, 0}}},
        PathExample{"StartIsEnd", 7, 7, true, {}, {2, 2}, {2, 2}, P{{2, 2}}},
        PathExample{"BlockedStartIsEnd", 7, 7, true, {{2, 2}}, {2, 2}, {2, 2}, P{{2, 2}}},
        PathExample{
            "BlockedStartIsSearchedFrom", 7, 7, true, {{3, 3}}, {3, 3}, {3, 0}, P{{3, 3}, {3, 2}, {3, 1}, {3, 0}}},
        PathExample{"StartOutside", 7, 7, false, {}, {-1, 3}, {3, 0}, std::nullopt},
        PathExample{"EndOutside", 7, 7, false, {}, {3, 3}, {3, 7}, std::nullopt},
        PathExample{"SingleNodeGrid", 1, 1, false, {}, {0, 0}, {0, 0}, P{{0, 0}}},
        PathExample{"SingleColumn", 1, 4, false, {}, {0, 3}, {0, 0}, P{{0, 3}, {0, 2}, {0, 1}, {0, 0}}}),
    [](const ::testing::TestParamInfo<PathExample>& info) { return std::string(info.param.name); });

TEST_F(PathfindingTest, WorldSearchReturnsNodeCentresAtTheOriginsHeight) {
    Pathfinding pathfinding(7, 7, Vec3(-3.0f, 0.25f, -1.0f));
    BlockTopAndSides(pathfinding);
    std::vector<Vec3> path;
    // Node (3, 3) holds world x in [0, 1), z in [2, 3); the world Y of the query is ignored.
    ASSERT_TRUE(pathfinding.FindPath(Vec3(0.9f, 40.0f, 2.1f), Vec3(0.5f, 0.0f, -0.5f), path, false));
    // Node (3, 3) has its centre at x = -3 + 3 + 0.5 = 0.5 and z = -1 + 3 + 0.5 = 2.5. The height
    // is the origin's 0.25, whatever height the query had.
    std::vector<Vec3> expected = {{0.5f, 0.25f, 2.5f}, {0.5f, 0.25f, 1.5f}, {0.5f, 0.25f, 0.5f}, {0.5f, 0.25f, -0.5f}};
    EXPECT_EQ(path, expected);
}

TEST_F(PathfindingTest, WorldSearchOutsideTheGridFindsNothing) {
    Pathfinding pathfinding(4, 3, Vec3(0.0f));
    // The buffer starts with a leftover point to show that a failed search empties it.
    std::vector<Vec3> path{Vec3(9.0f)};
    // x = -0.5 must round down to column -1. Cutting off the fraction would give column 0 and
    // wrongly place the start inside the grid.
    EXPECT_FALSE(pathfinding.FindPath(Vec3(-0.5f, 0, 1), Vec3(3, 0, 0), path, false));
    EXPECT_TRUE(path.empty());
    // The far edge is outside: with 3 rows, z = 3.0 already belongs to row 3. The next check does
    // the same for x = 4.0 with 4 columns.
    EXPECT_FALSE(pathfinding.FindPath(Vec3(1, 0, 1), Vec3(1, 0, 3.0f), path, false));
    EXPECT_FALSE(pathfinding.FindPath(Vec3(1, 0, 1), Vec3(4.0f, 0, 1), false).has_value());
}

TEST_F(PathfindingTest, DiagonalsAreNotImplemented) {
    engine::LogCapture log;
    Pathfinding pathfinding(4, 3, Vec3(0.0f));
    // The world search defaults to diagonals on.
    EXPECT_FALSE(pathfinding.FindPath(Vec3(0.5f, 0, 2.5f), Vec3(3.5f, 0, 0.5f)).has_value());
    // One message for the whole search: it gives up at the first look for neighbours instead of
    // reporting again for further nodes.
    EXPECT_EQ(log.CountText("Diagonals not implemented!"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);

    // A search that starts at its end never looks for neighbours.
    log.Clear();
    auto same = pathfinding.FindPath(Vec3(0.5f, 0, 2.5f), Vec3(0.5f, 0, 2.5f));
    ASSERT_TRUE(same.has_value());
    EXPECT_EQ(same->size(), 1u);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(PathfindingTest, ConvenienceWorldSearchMatchesTheBufferedOne) {
    Pathfinding pathfinding(7, 7, Vec3(0.0f));
    BlockTopAndSides(pathfinding);
    std::vector<Vec3> buffered;
    ASSERT_TRUE(pathfinding.FindPath(Vec3(1.5f, 0, 5.5f), Vec3(3.5f, 0, 0.5f), buffered, false));
    auto allocated = pathfinding.FindPath(Vec3(1.5f, 0, 5.5f), Vec3(3.5f, 0, 0.5f), false);
    ASSERT_TRUE(allocated.has_value());
    EXPECT_EQ(*allocated, buffered);
    // Six nodes from (1, 5) down to (1, 0), then (2, 0) and (3, 0).
    EXPECT_EQ(buffered.size(), 8u);
}

TEST_F(PathfindingTest, SearchesAfterWalkabilityChangesSeeTheNewBoard) {
    Pathfinding pathfinding(7, 7, Vec3(0.0f));
    BlockTopAndSides(pathfinding);
    EXPECT_EQ(Search(pathfinding, {3, 3}, {3, 0}), (P{{3, 3}, {3, 2}, {3, 1}, {3, 0}}));
    pathfinding.GetNode(3, 2)->SetIsWalkable(false);
    auto detour = Search(pathfinding, {3, 3}, {3, 0});
    ASSERT_TRUE(detour.has_value());
    // The straight way has 3 steps. Going round (3, 2) costs one step aside and one back, so 5
    // steps and 6 nodes. The test leaves open on which side the detour passes.
    EXPECT_EQ(detour->size(), 6u);
    for (Int2 p : *detour) EXPECT_NE(p, Int2(3, 2));
    pathfinding.GetNode(3, 2)->SetIsWalkable(true);
    EXPECT_EQ(Search(pathfinding, {3, 3}, {3, 0}), (P{{3, 3}, {3, 2}, {3, 1}, {3, 0}}));
}

// The path holds pointers to the grid's own nodes, not copies. A caller can change the board
// through them, and must not use them once the pathfinder is gone.
TEST_F(PathfindingTest, ReturnedNodesBelongToTheGrid) {
    Pathfinding pathfinding(4, 3, Vec3(0.0f));
    std::vector<PathNode*> nodes;
    ASSERT_TRUE(pathfinding.FindPath(0, 2, 3, 0, false, nodes));
    for (PathNode* n : nodes) {
        EXPECT_EQ(n, pathfinding.GetNode(n->x, n->y));
        EXPECT_EQ(n->grid, &pathfinding.GetGrid());
    }
}

// Stands for the grid manager, which registers the pathfinder of its current part.
class PathfinderOwner : public engine::Component {};

// Instance looks the pathfinder up in the current scene. Constructing one registers nothing, a
// later registration replaces the earlier one, and making another scene current hides the first
// scene's pathfinder without removing it.
TEST_F(PathfindingTest, TheInstanceIsThePathfinderRegisteredLastWithTheCurrentScene) {
    engine::Scene scene;
    scene.MakeCurrent();
    EXPECT_EQ(Pathfinding::Instance(), nullptr);
    Pathfinding first(3, 3, Vec3(0.0f));
    Pathfinding second(3, 3, Vec3(0.0f));
    EXPECT_EQ(Pathfinding::Instance(), nullptr) << "a pathfinder on its own is no scene's";
    auto* owner = scene.CreateObject("Grid")->AddComponent<PathfinderOwner>();
    scene.RegisterService<Pathfinding>(&first, *owner);
    EXPECT_EQ(Pathfinding::Instance(), &first);
    scene.RegisterService<Pathfinding>(&second, *owner);  // the next part's
    EXPECT_EQ(Pathfinding::Instance(), &second);
    engine::Scene other;
    other.MakeCurrent();
    EXPECT_EQ(Pathfinding::Instance(), nullptr) << "another scene has a pathfinder of its own or none";
    EXPECT_EQ(scene.Service<Pathfinding>(), &second);
}

// The cost is |dx| + |dy|, so a diagonal neighbour costs 2. From (5, 1) to (1, 4) it is 4 + 3 = 7.
TEST_F(PathfindingTest, DistanceCostIsStepsAlongBothAxes) {
    struct Case {
        Int2 a, b;
        int cost;
    };
    for (const Case& c : {Case{{0, 0}, {0, 0}, 0}, Case{{0, 0}, {1, 0}, 1}, Case{{0, 0}, {0, -1}, 1},
                          Case{{2, 2}, {3, 3}, 2}, Case{{0, 0}, {3, 1}, 4}, Case{{5, 1}, {1, 4}, 7}})
        EXPECT_EQ(Pathfinding::CalculateDistanceCost(c.a.x, c.a.y, c.b.x, c.b.y), c.cost)
            << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y;
}

// ---- The grid ----

TEST_F(PathfindingTest, GridMapsNodesToWorldAndBack) {
    PathfindingGrid grid(4, 3, 2.0f, Vec3(10.0f, 1.0f, -4.0f));
    EXPECT_EQ(grid.GetWidth(), 4);
    EXPECT_EQ(grid.GetHeight(), 3);
    EXPECT_EQ(grid.GetCellSize(), 2.0f);
    // A node's world position is the centre of its cell: half a cell of 2 is added to the origin,
    // giving 10 + 1 and -4 + 1. For node (3, 2) that is 10 + 3 * 2 + 1 = 17 and -4 + 2 * 2 + 1 =
    // 1.
    EXPECT_EQ(grid.GetWorldPosition(0, 0), Vec3(11.0f, 1.0f, -3.0f));
    EXPECT_EQ(grid.GetWorldPosition(3, 2), Vec3(17.0f, 1.0f, 1.0f));

    struct Case {
        Vec3 world;
        Int2 node;
    };
    // A cell owns its lower edge but not its upper one: x = 11.99 is still column 0, x = 12 is
    // column 1. Positions outside are neither clamped nor refused: 9.99 gives column -1, and
    // (18.5, 2) gives (4, 3), since 8.5 / 2 rounds down to 4 and 6 / 2 is 3.
    for (const Case& c :
         {Case{{10.0f, 0, -4.0f}, {0, 0}}, Case{{11.99f, 99, -2.01f}, {0, 0}}, Case{{12.0f, 0, -2.0f}, {1, 1}},
          Case{{9.99f, 0, -4.0f}, {-1, 0}}, Case{{10.0f, 0, -4.5f}, {0, -1}}, Case{{18.5f, 0, 2.0f}, {4, 3}}}) {
        // Starting from 99 makes an output that was never written show up as a mismatch.
        int x = 99, y = 99;
        grid.GetXY(c.world, x, y);
        EXPECT_EQ(Int2(x, y), c.node) << c.world.x << "," << c.world.z;
    }
    EXPECT_EQ(grid.GetGridObject(Vec3(17.0f, 0, 1.0f)), grid.GetGridObject(3, 2));
    EXPECT_EQ(grid.GetGridObject(Vec3(9.0f, 0, 0.0f)), nullptr);
}

TEST_F(PathfindingTest, GridObjectsOutsideAreNone) {
    PathfindingGrid grid(4, 3, 1.0f, Vec3(0.0f));
    EXPECT_NE(grid.GetGridObject(0, 0), nullptr);
    EXPECT_NE(grid.GetGridObject(3, 2), nullptr);
    // One step beyond each of the four sides, so an error by one in any bound is caught.
    for (Int2 p : {Int2(-1, 0), Int2(0, -1), Int2(4, 0), Int2(0, 3)}) EXPECT_EQ(grid.GetGridObject(p.x, p.y), nullptr);
    const PathNode* node = grid.GetGridObject(2, 1);
    EXPECT_EQ(node->x, 2);
    EXPECT_EQ(node->y, 1);
    EXPECT_TRUE(node->isWalkable);
}

TEST_F(PathfindingTest, ChangesAreAnnouncedWithTheNodesPlace) {
    PathfindingGrid grid(4, 3, 1.0f, Vec3(0.0f));
    grid.GetGridObject(1, 1)->SetIsWalkable(false);  // nobody listening: nothing to do but store
    EXPECT_FALSE(grid.GetGridObject(1, 1)->isWalkable);

    std::vector<Int2> changes;
    grid.OnGridObjectChanged.Subscribe([&](PathfindingGrid& g, const _LMR::OnGridObjectChangedEventArgs& e) {
        EXPECT_EQ(&g, &grid);
        changes.push_back({e.x, e.y});
    });
    grid.GetGridObject(2, 1)->SetIsWalkable(false);
    // Announces a place without changing its node. The event therefore says that something may
    // have changed there, not that it did.
    grid.TriggerGridObjectChanged(0, 2);

    PathNode blocked(grid, 0, 0);
    // The field is written directly because SetIsWalkable announces a change, and this loose node
    // must add nothing to the recorded list.
    blocked.isWalkable = false;
    grid.SetGridObject(3, 2, blocked);
    grid.SetGridObject(4, 0, blocked);  // outside: nothing
    grid.SetGridObject(Vec3(0.5f, 0, 0.5f), blocked);
    // In order: the setter, the bare trigger, SetGridObject by coordinates, then SetGridObject by
    // world position, where (0.5, 0.5) falls in node (0, 0). The call for (4, 0) leaves no entry.
    EXPECT_EQ(changes, (std::vector<Int2>{{2, 1}, {0, 2}, {3, 2}, {0, 0}}));
    // The node keeps its place; only its walkability was taken.
    EXPECT_EQ(grid.GetGridObject(3, 2)->x, 3);
    EXPECT_FALSE(grid.GetGridObject(3, 2)->isWalkable);
    EXPECT_FALSE(grid.GetGridObject(0, 0)->isWalkable);
}

TEST_F(PathfindingTest, ColumnsLieLeftCentreOrRight) {
    struct Case {
        int width;
        std::vector<int> types;  // for columns 0..width-1
    };
    // Only an odd width has a centre column. With 5 columns, column 2 is the centre; with 4,
    // columns 0 and 1 are left and columns 2 and 3 are right.
    for (const Case& c : {Case{1, {0}}, Case{2, {-1, 1}}, Case{4, {-1, -1, 1, 1}}, Case{5, {-1, -1, 0, 1, 1}},
                          Case{7, {-1, -1, -1, 0, 1, 1, 1}}}) {
        PathfindingGrid grid(c.width, 1, 1.0f, Vec3(0.0f));
        for (int x = 0; x < c.width; ++x)
            EXPECT_EQ(grid.GetXPositionType(x), c.types[static_cast<size_t>(x)]) << c.width << " " << x;
    }
}

TEST_F(PathfindingTest, NodeTextIsItsPlace) {
    PathfindingGrid grid(5, 5, 1.0f, Vec3(0.0f));
    EXPECT_EQ(grid.GetGridObject(3, 4)->ToString(), "3,4");
    EXPECT_EQ(grid.GetGridObject(0, 0)->ToString(), "0,0");
}

// ---- Against the literal version ----

struct RandomBoard {
    int width, height;
    // Stored row by row: node (x, y) is at index x + y * width.
    std::vector<bool> walkable;
};

RandomBoard MakeBoard(std::mt19937& rng, int maxSide) {
    std::uniform_int_distribution<int> side(1, maxSide);
    // A braced list is evaluated from left to right, so the width is always drawn before the
    // height and a seed gives the same board again.
    RandomBoard board{side(rng), side(rng), {}};
    // The share of blocked nodes is drawn anew for each board, so the boards range from fully open
    // to about 60 percent blocked.
    float density = std::uniform_real_distribution<float>(0.0f, 0.6f)(rng);
    std::bernoulli_distribution blocked(density);
    board.walkable.resize(static_cast<size_t>(board.width * board.height));
    for (size_t i = 0; i < board.walkable.size(); ++i) board.walkable[i] = !blocked(rng);
    return board;
}

TEST_F(PathfindingTest, MatchesTheLiteralVersionOnRandomBoards) {
    // A fixed seed lets a failure be repeated. The board number in the message then identifies the
    // board.
    std::mt19937 rng(20240611u);
    int searches = 0, found = 0;
    for (int round = 0; round < 3000; ++round) {
        // Mostly board-sized grids, some larger ones for deeper open sets.
        RandomBoard board = MakeBoard(rng, round % 10 == 0 ? 30 : 12);
        Pathfinding production(board.width, board.height, Vec3(0.0f));
        reference::ReferencePathfinder literal(board.width, board.height);
        for (int y = 0; y < board.height; ++y)
            for (int x = 0; x < board.width; ++x) {
                bool w = board.walkable[static_cast<size_t>(x + y * board.width)];
                production.GetNode(x, y)->SetIsWalkable(w);
                literal.SetWalkable(x, y, w);
            }
        // Several searches on the same pathfinder, so stale state from one search would show in the next.
        std::uniform_int_distribution<int> col(0, board.width - 1), row(0, board.height - 1);
        for (int s = 0; s < 4; ++s) {
            Int2 start(col(rng), row(rng)), end(col(rng), row(rng));
            auto expected = literal.FindPath(start.x, start.y, end.x, end.y);
            auto actual = Search(production, start, end);
            ++searches;
            if (expected) ++found;
            // Stops at the first mismatch, because one difference would probably be followed by a
            // great many more.
            ASSERT_EQ(actual, expected) << "board " << round << " (" << board.width << "x" << board.height << ") from "
                                        << start.x << "," << start.y << " to " << end.x << "," << end.y;
        }
    }
    // The boards must give both outcomes plenty of times for the comparison to mean something.
    EXPECT_GT(found, searches / 5);
    // With 3000 boards and 4 searches each there are 12000 searches, so between 2401 and 10799 of
    // them must find a path.
    EXPECT_LT(found, searches - searches / 10);
}

// ---- One flood for every start ----

TEST_F(PathfindingTest, FloodAnswersForEveryStartWhatASearchWouldFind) {
    std::mt19937 rng(20261225u);
    int starts = 0, found = 0;
    for (int round = 0; round < 600; ++round) {
        RandomBoard board = MakeBoard(rng, round % 10 == 0 ? 30 : 12);
        Pathfinding pathfinding(board.width, board.height, Vec3(0.0f));
        std::uniform_int_distribution<int> col(0, board.width - 1), row(0, board.height - 1);
        // Two boards on the same pathfinder, so a stale mark of the first flood would show.
        for (int pass = 0; pass < 2; ++pass) {
            for (int y = 0; y < board.height; ++y)
                for (int x = 0; x < board.width; ++x)
                    pathfinding.GetNode(x, y)->SetIsWalkable(board.walkable[static_cast<size_t>(x + y * board.width)]);
            // Ends inside and, now and then, just outside the grid.
            Int2 end(col(rng), row(rng));
            // Column number width is the first one outside, so in these rounds the end is off the
            // grid and the flood must leave every start without a path.
            if (round % 25 == 0) end = Int2(board.width, 0);
            pathfinding.FloodFrom(end.x, end.y);
            std::vector<PathNode*> path;
            for (int y = -1; y <= board.height; ++y)
                for (int x = -1; x <= board.width; ++x) {
                    // The starts run one node beyond the grid on all sides. A start that is
                    // blocked or outside must also get the same answer from the flood as from the
                    // search.
                    const bool expected = pathfinding.FindPath(x, y, end.x, end.y, false, path);
                    ASSERT_EQ(pathfinding.HasPathFrom(x, y), expected)
                        << "board " << round << " (" << board.width << "x" << board.height << ") from " << x << "," << y
                        << " to " << end.x << "," << end.y;
                    ++starts;
                    found += expected ? 1 : 0;
                }
            // Makes the board for the second pass: each node flips, except that indices divisible
            // by 3 end up walkable in any case. Many nodes reached by the first flood are now
            // blocked, which would expose marks that were not cleared.
            for (size_t i = 0; i < board.walkable.size(); ++i) board.walkable[i] = !board.walkable[i] || i % 3 == 0;
        }
    }
    EXPECT_GT(found, starts / 5);
    EXPECT_LT(found, starts - starts / 10);
}

// Asking before any flood is allowed and answers no, even on an open board.
TEST_F(PathfindingTest, NoStartHasAPathBeforeTheFirstFlood) {
    Pathfinding pathfinding(3, 2, Vec3(0.0f));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_FALSE(pathfinding.HasPathFrom(x, y)) << x << "," << y;
    pathfinding.FloodFrom(0, 0);
    EXPECT_TRUE(pathfinding.HasPathFrom(2, 1));
}

TEST_F(PathfindingTest, FloodByWorldPositionsUsesTheNodesUnderThem) {
    Pathfinding pathfinding(4, 3, Vec3(-2.0f, 0.0f, -1.5f));
    // Column 1 is blocked in every row and cuts column 0 off from columns 2 and 3.
    for (int y = 0; y < 3; ++y) pathfinding.GetNode(1, y)->SetIsWalkable(false);
    pathfinding.FloodFrom(Vec3(-1.5f, 0.0f, -1.0f));                // node (0, 0)
    EXPECT_TRUE(pathfinding.HasPathFrom(Vec3(-1.5f, 3.0f, 1.0f)));  // node (0, 2); the height does not count
    EXPECT_TRUE(pathfinding.HasPathFrom(Vec3(-0.5f, 0.0f, 0.0f)));  // node (1, 1): blocked, next to the way
    EXPECT_FALSE(pathfinding.HasPathFrom(Vec3(1.5f, 0.0f, 0.0f)));  // node (3, 1): behind the wall
    EXPECT_FALSE(pathfinding.HasPathFrom(Vec3(9.0f, 0.0f, 0.0f)));  // outside
    // The flood keeps the board it saw until the next one.
    pathfinding.GetNode(1, 1)->SetIsWalkable(true);
    // Opening (1, 1) makes a gap in the wall, but HasPathFrom reads the stored result of the last
    // flood. Code that changes walkability has to flood again before it asks.
    EXPECT_FALSE(pathfinding.HasPathFrom(3, 1));
    pathfinding.FloodFrom(0, 0);
    EXPECT_TRUE(pathfinding.HasPathFrom(3, 1));
}

}  // namespace
