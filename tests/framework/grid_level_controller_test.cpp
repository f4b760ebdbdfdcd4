// The grid level controller: a part start despawns the previous entities, swaps the tutorial,
// rebuilds the board and spawns every record of the part into its cell; the spawn errors; the
// entity list and the win check; and the two level-generation aids.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/pool/ObjectPool.h"
#include "framework/data/GridEntitySpawnData.h"
#include "framework/data/GridEntityType.h"
#include "framework/data/GridLevelPartData.h"
#include "framework/data/LevelData.h"
#include "framework/grid/GridCell.h"
#include "framework/grid/GridManager.h"
#include "framework/level/GridLevelController.h"
#include "framework/level/LevelLoader.h"
#include "support/GlmPrinters.h"
#include "support/GridTestKit.h"

using namespace _LMR;
using engine::Int2;
using engine::LogCapture;
using engine::LogLevel;
using gridtest::LooseEntity;
using gridtest::RecordingEntity;

namespace {

// A part that spawns exactly the records a test writes down.
class ScriptedPart : public GridLevelPartData {
public:
    using GridLevelPartData::GridLevelPartData;
    // Replaces the records that the base class derives from the authored layers. The list is
    // returned by value, so the controller works on a copy.
    std::vector<GridEntitySpawnData> InitialEntitySpawnData() const override { return records; }
    std::vector<GridEntitySpawnData> records;
};

// Makes the protected step to the next part callable. Load() starts the first part, and each
// NextPart() call moves on from there.
class TestGridLevelController : public GridLevelController {
public:
    void NextPart() { LaunchNextLevelPart(); }
};

// Wires a real grid manager and controller in a scene, with prefabs whose entities record what
// happens to them. A test adds parts with AddPart, fills in their records, and calls Load(); the
// parts must be in the level before that call, since loading starts the first one.
class GridLevelControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        // The journal is reached through a static pointer, so entities built by prefabs can write
        // to it without being handed the fixture.
        RecordingEntity::journal = &journal;
        grid = scene.CreateObject("GridManager")->AddComponent<GridManager>();
        grid->gridCellPrefab = &cellPrefab;
        grid->gridCellSize = 1;
        controller = scene.CreateObject("LevelController")->AddComponent<TestGridLevelController>();
        controller->gridManager = grid;
        // Stands in for a lookup by name, used for tutorial objects and for types without a bound
        // prefab. Any other name gives null, which is how the "Arrow" tutorial becomes unknown.
        controller->prefabResolver = [this](std::string_view name) -> const engine::Prefab* {
            if (name == "Hand") return &handPrefab;
            if (name == "Unbound") return &unboundPrefab;
            return nullptr;
        };
        // Red and blue share one prefab and therefore one pool, so a blue record can reuse a copy
        // that was red in the previous part.
        red.prefab = &characterPrefab;
        red.prefabName = "Character";
        blue.prefab = &characterPrefab;
        blue.prefabName = "Character";
        prop.prefab = &propPrefab;
        prop.prefabName = "Prop";
        scenery.prefab = &sceneryPrefab;
        scenery.prefabName = "Scenery";
        unbound.prefabName = "Unbound";  // the asset database did not bind it
        // Runs one frame so that the manager and the controller have started before a test raises
        // the load announcement.
        loop.Step();
    }
    void TearDown() override {
        // The journal is declared after the scene and so is destroyed before it. Clearing the
        // static pointer first keeps entities that die with the scene from writing to a dead
        // vector.
        RecordingEntity::journal = nullptr;
        engine::ResetProcessState();
    }

    ScriptedPart& AddPart(int width, int height) {
        // The level keeps raw pointers and callers keep references, so each part is allocated on
        // its own; growth of the vector then moves just the owners. Names follow the index, so the
        // first part is "Part0", which an expected error text relies on.
        parts.push_back(std::make_unique<ScriptedPart>("Part" + std::to_string(parts.size())));
        parts.back()->width = width;
        parts.back()->height = height;
        level.levelParts.push_back(parts.back().get());
        return *parts.back();
    }
    // Raises the announcement directly, so the scene needs no level loader.
    void Load() { LevelLoader::OnLoadLevelData.Raise(&level); }

    // Lists the controller's entities in its own order. An entity of another class would appear as
    // null instead of being skipped, so the size still matches the controller's list.
    std::vector<RecordingEntity*> Live() const {
        std::vector<RecordingEntity*> live;
        for (const auto& entity : controller->Entities()) live.push_back(dynamic_cast<RecordingEntity*>(entity.Get()));
        return live;
    }
    GridCell* CellAt(int x, int y) const {
        GridCell* cell = nullptr;
        // A failed expectation does not stop the test, and the result is then null, so callers
        // pass cells that lie on the board.
        EXPECT_TRUE(grid->TryGetCell(Int2(x, y), cell));
        return cell;
    }

    // Prefabs and types outlive the scene that holds their copies.
    engine::Prefab cellPrefab = gridtest::CellPrefab();
    engine::Prefab characterPrefab = gridtest::EntityPrefab<RecordingEntity>("Character");
    engine::Prefab unboundPrefab = gridtest::EntityPrefab<RecordingEntity>("Unbound");
    engine::Prefab propPrefab = gridtest::EntityPrefab<LooseEntity>("Prop");
    // Builds a bare object with no component, for the case where a template holds no entity at
    // all.
    engine::Prefab sceneryPrefab{"Scenery", [](engine::Scene& s) { return s.CreateObject("Scenery"); }};
    // The object's name differs from the prefab's name "Hand", and the tutorial test counts scene
    // objects by the former.
    engine::Prefab handPrefab{"Hand", [](engine::Scene& s) { return s.CreateObject("TutorialHand"); }};
    GridEntityType red{"Red"};
    GridEntityType blue{"Blue"};
    GridEntityType prop{"Crate"};
    GridEntityType scenery{"Bush"};
    GridEntityType unbound{"Loose"};
    // Has neither a prefab nor a prefab name, so there is nothing to bind or resolve.
    GridEntityType noTemplate{"Nothing"};
    LevelData level{"Level7"};
    LogCapture log;
    engine::ManualClock clock{10.0f};
    engine::Scene scene;
    engine::FrameLoop loop{scene, clock};
    std::vector<std::unique_ptr<ScriptedPart>> parts;
    std::vector<std::string> journal;
    GridManager* grid = nullptr;
    TestGridLevelController* controller = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Part start

TEST_F(GridLevelControllerTest, PartStartSpawnsEveryRecordIntoItsCellInOrder) {
    ScriptedPart& part = AddPart(3, 2);
    part.records.emplace_back(&red, Int2(2, 0), 0);
    // The two empty optionals are the stack and pipe contents; the last argument is the pipe
    // orientation. The flag, layer and orientation differ from the neighbouring records so that a
    // mix-up would show.
    part.records.emplace_back(&blue, Int2(0, 1), 1, true, std::nullopt, std::nullopt, Int2(1, 0));
    part.records.emplace_back(&red, Int2(1, 1), 0);
    Load();

    EXPECT_EQ(grid->Width(), 3);
    EXPECT_EQ(grid->Height(), 2);
    const std::vector<RecordingEntity*> live = Live();
    ASSERT_EQ(live.size(), 3u);
    // Same order as the records above, so the loop checks the spawn order as well as the
    // positions.
    const Int2 cells[] = {{2, 0}, {0, 1}, {1, 1}};
    const EntityType* types[] = {&red, &blue, &red};
    for (size_t i = 0; i < 3; ++i) {
        RecordingEntity* entity = live[i];
        ASSERT_NE(entity, nullptr);
        ASSERT_NE(entity->Cell(), nullptr);
        EXPECT_EQ(entity->Cell()->GridPosition(), cells[i]);
        GridEntity* held = nullptr;
        // The link has to hold in both directions: the entity knows its cell, and the cell hands
        // back the same entity.
        EXPECT_TRUE(CellAt(cells[i].x, cells[i].y)->TryGetEntity(held));
        EXPECT_EQ(held, entity);
        EXPECT_EQ(entity->Type(), types[i]);
        EXPECT_EQ(entity->initializeCount, 1);
        EXPECT_TRUE(engine::Approximately(entity->transform().Position(),
                                          CellAt(cells[i].x, cells[i].y)->transform().Position()));
    }
    // The entity keeps the record it was initialised with, which shows that the fields beyond type
    // and position arrive too.
    ASSERT_TRUE(live[1]->lastRecord.has_value());
    EXPECT_EQ(live[1]->lastRecord->layer, 1);
    EXPECT_TRUE(live[1]->lastRecord->fromOtherEntity);
    EXPECT_EQ(live[1]->lastRecord->pipeOrientation, Int2(1, 0));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_FALSE(controller->CheckWin());
}

TEST_F(GridLevelControllerTest, AuthoredLayersSpawnFromTheFrontRowUp) {
    // Built by hand rather than through AddPart, which names parts by index.
    auto& part = *parts.emplace_back(std::make_unique<ScriptedPart>("Authored"));
    level.levelParts.push_back(&part);
    part.width = 3;
    part.height = 2;
    part.gridEntityTypeArray = {&red};
    GridLevelPartLayer layer;
    // The array is row by row, top row first, with y counted from the bottom. With width 3 and
    // height 2, index 0 is column 0 of text row 0, so y = 2 - 1 - 0 = 1, and index 5 is column 2
    // of text row 1, so y = 0.
    layer.typeSpawnData = {&red,    nullptr, nullptr,  // text row 0: the back row (y = 1)
                           nullptr, nullptr, &red};    // text row 1: the front row (y = 0)
    part.levelLayers.push_back(layer);
    // The qualified call bypasses the scripted override, runs the real layer conversion, and
    // stores its result as the records to spawn.
    part.records = part.GridLevelPartData::InitialEntitySpawnData();
    Load();
    const std::vector<RecordingEntity*> live = Live();
    ASSERT_EQ(live.size(), 2u);
    // The front row comes first, so (2, 0) precedes (0, 1) although the text lists them the other
    // way round.
    EXPECT_EQ(live[0]->Cell()->GridPosition(), Int2(2, 0));
    EXPECT_EQ(live[1]->Cell()->GridPosition(), Int2(0, 1));
}

TEST_F(GridLevelControllerTest, NextPartDespawnsThePreviousEntitiesNewestFirst) {
    ScriptedPart& first = AddPart(3, 3);
    first.records.emplace_back(&red, Int2(0, 0), 0);
    first.records.emplace_back(&blue, Int2(1, 0), 0);
    first.records.emplace_back(&red, Int2(2, 0), 0);
    ScriptedPart& second = AddPart(2, 2);
    second.records.emplace_back(&blue, Int2(1, 1), 0);
    Load();
    // These pointers stay usable after the next part starts, because despawned entities go back to
    // the pool and are not destroyed.
    const std::vector<RecordingEntity*> old = Live();
    ASSERT_EQ(old.size(), 3u);
    std::vector<std::string> names;
    // Walks the old list backwards to build the expected journal: the entity spawned last is
    // despawned first.
    for (auto it = old.rbegin(); it != old.rend(); ++it) names.push_back("despawn " + (*it)->gameObject().Name());

    controller->NextPart();
    // Compares the whole journal, so an extra or repeated despawn would fail as well.
    EXPECT_EQ(journal, names);
    // The new part's entity reuses one of the pooled copies; only it is live.
    const std::vector<RecordingEntity*> live = Live();
    ASSERT_EQ(live.size(), 1u);
    for (RecordingEntity* entity : old) {
        EXPECT_EQ(entity->despawnCount, 1);
        // Exactly one of the three old copies is out of the pool again, the one now standing in
        // the new part.
        EXPECT_EQ(entity->gameObject().IsInPool(), entity != live[0]);
    }
    // One spawn in each part. Together with the single despawn above, this shows a reused copy and
    // not a new one.
    EXPECT_EQ(live[0]->spawnCount, 2);
    EXPECT_FALSE(live[0]->gameObject().IsInPool());
    EXPECT_EQ(live[0]->Cell()->GridPosition(), Int2(1, 1));
    EXPECT_EQ(grid->Width(), 2);
    // Counts occupied cells over the whole board, so an entity left behind in some other cell
    // would be noticed.
    int standing = 0;
    for (GridCell* cell : grid->Cells()) standing += cell->HasEntity() ? 1 : 0;
    EXPECT_EQ(standing, 1);
}

TEST_F(GridLevelControllerTest, ALevelLoadAlsoClearsTheEntitiesOfThePreviousLevel) {
    AddPart(2, 2).records.emplace_back(&red, Int2(0, 0), 0);
    Load();
    // at() throws on an empty list, so a failed spawn ends the test instead of reading past the
    // end.
    RecordingEntity* old = Live().at(0);
    LevelData other{"Other"};
    ScriptedPart empty{"Empty"};
    // A board of one cell with no records, so whatever remains in the list afterwards must come
    // from the previous level.
    empty.width = 1;
    empty.height = 1;
    other.levelParts.push_back(&empty);
    LevelLoader::OnLoadLevelData.Raise(&other);
    EXPECT_TRUE(old->gameObject().IsInPool());
    EXPECT_TRUE(controller->Entities().empty());
    // The win check is true for an empty list, even when the part never had an entity.
    EXPECT_TRUE(controller->CheckWin());
}

TEST_F(GridLevelControllerTest, ARecordOffTheBoardLogsTheCellAndItsCopyGoesAtTheNextPart) {
    ScriptedPart& first = AddPart(3, 3);
    // Column 7 lies outside a board of width 3, whose columns run from 0 to 2.
    first.records.emplace_back(&red, Int2(7, 1), 0);
    first.records.emplace_back(&blue, Int2(1, 1), 0);  // the part goes on
    AddPart(3, 3);
    Load();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Couldn't get Cell at position: (7, 1)"));
    const std::vector<RecordingEntity*> live = Live();
    // The stray counts as live: its copy joins the list although no cell was found, so the win
    // check would stay false while it is there.
    ASSERT_EQ(live.size(), 2u);
    RecordingEntity* stray = live[0];
    EXPECT_EQ(stray->Cell(), nullptr);
    // Initialisation needs a cell, so it is skipped for this copy.
    EXPECT_EQ(stray->initializeCount, 0);
    EXPECT_EQ(live[1]->Cell()->GridPosition(), Int2(1, 1));

    controller->NextPart();
    // Because the stray was kept in the list, the clearing at the next part reaches it too, and
    // its copy is not lost to the pool.
    EXPECT_TRUE(stray->gameObject().IsInPool());
    EXPECT_TRUE(controller->Entities().empty());
}

TEST_F(GridLevelControllerTest, RecordsWithoutATypeOrTemplateSpawnNothingSilently) {
    ScriptedPart& part = AddPart(2, 2);
    part.records.emplace_back(nullptr, Int2(0, 0), 0);
    part.records.emplace_back(&noTemplate, Int2(1, 0), 0);
    Load();
    EXPECT_TRUE(controller->Entities().empty());
    // Checks the whole log and not just errors, so a warning or an info line would fail too.
    EXPECT_TRUE(log.Lines().empty());
    // The direct call follows the same rule and returns null, so its callers have to check the
    // result.
    EXPECT_EQ(controller->SpawnEntity(&noTemplate, Int2(0, 1)), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(GridLevelControllerTest, ATemplateThatIsNotAGridEntityIsRefusedByKind) {
    ScriptedPart& part = AddPart(2, 2);
    part.records.emplace_back(&prop, Int2(0, 0), 0);
    part.records.emplace_back(&scenery, Int2(1, 0), 0);
    part.records.emplace_back(&red, Int2(1, 1), 0);
    Load();
    // The message names the entity type ('Crate'), not the prefab ('Prop'). The kind in brackets
    // is the entity class found on the copy, or GameObject when there is none, as for 'Bush'
    // below.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Entity prefab 'Crate' is not of the right type (LooseEntity)"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Entity prefab 'Bush' is not of the right type (GameObject)"));
    EXPECT_EQ(Live().size(), 1u);
    // The refused copies went straight back to the pool.
    EXPECT_EQ(scene.Pool().FreeCount(propPrefab), 1);
    EXPECT_EQ(scene.Pool().FreeCount(sceneryPrefab), 1);
    EXPECT_FALSE(CellAt(0, 0)->HasEntity());
}

// The type carries just a prefab name, so the controller has to ask prefabResolver for "Unbound".
TEST_F(GridLevelControllerTest, ATypeTheDatabaseDidNotBindIsResolvedByName) {
    AddPart(2, 2).records.emplace_back(&unbound, Int2(0, 1), 0);
    Load();
    const std::vector<RecordingEntity*> live = Live();
    ASSERT_EQ(live.size(), 1u);
    // The copy has to come from the very prefab the resolver returned, not from one that merely
    // has the same name.
    EXPECT_EQ(live[0]->gameObject().SourcePrefab(), &unboundPrefab);
}

TEST_F(GridLevelControllerTest, APartOfAnotherKindSpawnsNothing) {
    AddPart(2, 2).records.emplace_back(&red, Int2(0, 0), 0);
    // A plain level part has no grid size and no records to spawn.
    LevelPartData plain{"Plain"};
    level.levelParts.push_back(&plain);
    Load();
    RecordingEntity* old = Live().at(0);
    controller->NextPart();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot initialize grid without a _LMR.GridLevelPartData"));
    // The old entities are gone even though the new part was refused, so clearing does not depend
    // on the kind of the new part.
    EXPECT_TRUE(old->gameObject().IsInPool());
    EXPECT_TRUE(controller->Entities().empty());
}

TEST_F(GridLevelControllerTest, TheTutorialObjectLivesForExactlyOnePart) {
    // With, without and with again: the middle part shows the removal, and the last one shows that
    // a tutorial can come back afterwards.
    AddPart(2, 2).tutorialPrefab = "Hand";
    AddPart(2, 2);
    AddPart(2, 2).tutorialPrefab = "Hand";
    Load();
    engine::GameObject* first = controller->CurrentTutorial();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "TutorialHand");

    // A Ref turns empty once its object is destroyed, whereas the raw pointer would give no sign
    // of it.
    engine::Ref<engine::GameObject> firstRef(first);
    controller->NextPart();
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(controller->CurrentTutorial(), nullptr);

    controller->NextPart();
    ASSERT_NE(controller->CurrentTutorial(), nullptr);
    // Lets a frame pass so that destroyed objects are freed before the scene's roots are counted.
    loop.Step();
    std::vector<engine::GameObject*> roots;
    scene.GetRootObjects(roots);
    int hands = 0;
    // Objects marked destroyed are left out, so the count is of living hands: one from the third
    // part and none remaining from the first.
    for (engine::GameObject* o : roots) hands += o->Name() == "TutorialHand" && !o->IsDestroyed() ? 1 : 0;
    EXPECT_EQ(hands, 1);
}

TEST_F(GridLevelControllerTest, AnUnknownTutorialIsReportedAndThePartStillStarts) {
    ScriptedPart& part = AddPart(2, 2);
    part.tutorialPrefab = "Arrow";
    part.records.emplace_back(&red, Int2(0, 0), 0);
    Load();
    // The message carries both the prefab name and the part name; "Part0" is the name AddPart
    // gives to the first part.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Tutorial prefab 'Arrow' of level part 'Part0' is not known"));
    EXPECT_EQ(controller->CurrentTutorial(), nullptr);
    // The missing tutorial does not end the part start, so the record is still spawned.
    EXPECT_EQ(Live().size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Entities during a part

TEST_F(GridLevelControllerTest, SpawningByTypeBuildsARecordWithoutContents) {
    // The part has no records, so the entity spawned below is the only one on the board.
    AddPart(3, 3);
    Load();
    // The arguments after the position are the layer, the flag for coming from another entity, and
    // the pipe orientation. They differ from what a default record would hold, so each must have
    // been passed on.
    Entity* spawned = controller->SpawnEntity(&blue, Int2(2, 1), 2, true, Int2(0, -1));
    auto* entity = dynamic_cast<RecordingEntity*>(spawned);
    ASSERT_NE(entity, nullptr);
    ASSERT_TRUE(entity->lastRecord.has_value());
    const GridEntitySpawnData& record = *entity->lastRecord;
    EXPECT_EQ(record.type, &blue);
    EXPECT_EQ(record.position, Int2(2, 1));
    EXPECT_EQ(record.layer, 2);
    EXPECT_TRUE(record.fromOtherEntity);
    EXPECT_EQ(record.pipeOrientation, Int2(0, -1));
    // The optionals must be empty rather than hold empty lists.
    EXPECT_FALSE(record.stackEntityTypes.has_value());
    EXPECT_FALSE(record.pipeContent.has_value());
    EXPECT_EQ(entity->Cell(), CellAt(2, 1));
    // A direct spawn also joins the controller's list, so the next part clears it and the win
    // check counts it.
    EXPECT_EQ(Live(), std::vector<RecordingEntity*>{entity});
}

TEST_F(GridLevelControllerTest, DespawningTakesTheEntityOutAtOnceAndTheLastOneWins) {
    ScriptedPart& part = AddPart(2, 2);
    part.records.emplace_back(&red, Int2(0, 0), 0);
    part.records.emplace_back(&blue, Int2(1, 0), 0);
    Load();
    // A snapshot of the pointers, since the controller's own list shrinks with each despawn below.
    std::vector<RecordingEntity*> live = Live();
    controller->DespawnEntity(live[0]);
    EXPECT_TRUE(live[0]->gameObject().IsInPool());
    EXPECT_EQ(Live(), std::vector<RecordingEntity*>{live[1]});
    // One entity is still standing, so the part is not won yet.
    EXPECT_FALSE(controller->CheckWin());
    // With the second argument set, the entity is likewise in the pool and out of the list as soon
    // as the call returns.
    controller->DespawnEntity(live[1], true);
    EXPECT_TRUE(live[1]->gameObject().IsInPool());
    EXPECT_TRUE(controller->CheckWin());
    controller->DespawnEntity(nullptr);  // nothing to do
    EXPECT_TRUE(controller->CheckWin());
}

// ---------------------------------------------------------------------------------------------
// Level-generation aids

class RandomListTest : public GridLevelControllerTest {
protected:
    // Turns the thrown message into a string that can be compared. A call that succeeds gives "no
    // failure", which matches no expected text, and an exception of another type is not caught and
    // fails the test.
    std::string FailureOf(int size, int targetSum, int minValue, int maxValue) {
        try {
            controller->GenerateRandomList(size, targetSum, minValue, maxValue);
        } catch (const std::invalid_argument& e) {
            return e.what();
        }
        return "no failure";
    }
};

TEST_F(RandomListTest, ForcedListsHaveOneAnswer) {
    // Each sum leaves a single solution: one value must be the sum itself, 4 * 5 = 20 is the
    // smallest sum of four values, and 2 * 9 = 18 is the largest sum of two.
    EXPECT_EQ(controller->GenerateRandomList(1, 7, 2, 9), std::vector<int>{7});
    EXPECT_EQ(controller->GenerateRandomList(3, 3, 1, 1), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(controller->GenerateRandomList(4, 20, 5, 9), (std::vector<int>{5, 5, 5, 5}));
    EXPECT_EQ(controller->GenerateRandomList(2, 18, 1, 9), (std::vector<int>{9, 9}));
    // Small first draws leave too much for the last value; the excess is spread over the others.
    for (int seed = 0; seed < 20; ++seed) {
        engine::Random::InitState(static_cast<uint32_t>(seed));
        EXPECT_EQ(controller->GenerateRandomList(3, 27, 1, 9), (std::vector<int>{9, 9, 9})) << seed;
    }
}

TEST_F(RandomListTest, ImpossibleConstraintsNameTheNumbers) {
    // Two values from 1 to 9 reach at most 18, so 20 is too large. In the next case three values
    // of at least 1 cannot go below 3, so 2 is too small.
    EXPECT_EQ(FailureOf(2, 20, 1, 9),
              "Cannot generate a list with the given constraints : size 2, targetSum :20, minValue :1, maxValue :9");
    EXPECT_EQ(FailureOf(3, 2, 1, 4),
              "Cannot generate a list with the given constraints : size 3, targetSum :2, minValue :1, maxValue :4");
    // Products beyond the int range are still compared exactly.
    EXPECT_EQ(FailureOf(3, INT_MAX, INT_MAX / 2, INT_MAX / 2 + 1)
                  .rfind("Cannot generate a list with the given constraints", 0),
              0u);
}

TEST_F(RandomListTest, BadParametersAlsoNameTheLevel) {
    AddPart(1, 1);
    // The message takes its level name from the loaded level, so one has to be loaded first.
    Load();
    // The four calls break one rule each: a size of zero, a target of zero, a negative minimum,
    // and a minimum above the maximum.
    EXPECT_EQ(FailureOf(0, 5, 1, 3),
              "Invalid input parameters : size 0, targetSum :5, minValue :1, maxValue :3, levelData name :Level7");
    EXPECT_EQ(FailureOf(2, 0, 1, 3),
              "Invalid input parameters : size 2, targetSum :0, minValue :1, maxValue :3, levelData name :Level7");
    EXPECT_EQ(FailureOf(2, 5, -1, 3),
              "Invalid input parameters : size 2, targetSum :5, minValue :-1, maxValue :3, levelData name :Level7");
    EXPECT_EQ(FailureOf(2, 5, 4, 3),
              "Invalid input parameters : size 2, targetSum :5, minValue :4, maxValue :3, levelData name :Level7");
}

TEST_F(RandomListTest, EveryListKeepsItsBoundsAndSum) {
    // A fixed seed makes the rounds repeatable, so the round number printed on a failure leads
    // back to the same inputs.
    engine::Random::InitState(1234);
    for (int round = 0; round < 3000; ++round) {
        const int size = engine::Random::Range(1, 9);
        const int minValue = engine::Random::Range(0, 5);
        const int maxValue = minValue + engine::Random::Range(0, 6);
        // With a minimum of 0 the drawn sum can be 0, which the generator refuses as a parameter,
        // so it is raised to 1.
        const int targetSum = std::max(1, engine::Random::Range(size * minValue, size * maxValue + 1));
        // Happens when both bounds are 0: the largest sum is then 0, and the target raised to 1
        // cannot be reached.
        if (targetSum > size * maxValue) continue;
        const std::vector<int> list = controller->GenerateRandomList(size, targetSum, minValue, maxValue);
        ASSERT_EQ(static_cast<int>(list.size()), size);
        EXPECT_EQ(std::accumulate(list.begin(), list.end(), 0), targetSum) << round;
        for (int v : list) {
            EXPECT_GE(v, minValue) << round;
            EXPECT_LE(v, maxValue) << round;
        }
    }
}

TEST_F(RandomListTest, TheSameSeedGivesTheSameList) {
    engine::Random::InitState(77);
    const std::vector<int> first = controller->GenerateRandomList(6, 30, 2, 8);
    // The generator state is shared and the first call has advanced it, so it is seeded again
    // before the second.
    engine::Random::InitState(77);
    EXPECT_EQ(controller->GenerateRandomList(6, 30, 2, 8), first);
}

// One sum with the allowed term values and the fewest and most terms that can make it. INT_MAX and
// INT_MIN together stand for a sum that cannot be made.
struct CombinationCase {
    int targetSum;
    int minValue;
    int maxValue;
    int minCount;
    int maxCount;
};

// Joins the controller fixture with a parameter, so every case gets a newly built scene.
class Combinations : public GridLevelControllerTest, public ::testing::WithParamInterface<CombinationCase> {};

TEST_P(Combinations, FewestAndMostTerms) {
    const CombinationCase& c = GetParam();
    // No case expects -7, so a result that was never written would fail both checks.
    int minCount = -7;
    int maxCount = -7;
    controller->FindCombinations(c.targetSum, c.minValue, c.maxValue, minCount, maxCount);
    EXPECT_EQ(minCount, c.minCount);
    EXPECT_EQ(maxCount, c.maxCount);
}

// For 12 from values 2 to 5, 5 + 5 + 2 gives the fewest terms, 3, and six twos give the most, 6.
// For 10 from 3 or 4, only 3 + 3 + 4 works, so both counts are 3. A sum of 0 needs no terms, and 5
// cannot be made from twos.
INSTANTIATE_TEST_SUITE_P(GridLevelController, Combinations,
                         ::testing::Values(CombinationCase{10, 3, 4, 3, 3}, CombinationCase{5, 2, 2, INT_MAX, INT_MIN},
                                           CombinationCase{0, 1, 5, 0, 0}, CombinationCase{12, 2, 5, 3, 6},
                                           CombinationCase{7, 2, 3, 3, 3}, CombinationCase{1, 2, 3, INT_MAX, INT_MIN},
                                           CombinationCase{9, 1, 9, 1, 9}, CombinationCase{11, 4, 6, 2, 2}));

TEST_F(GridLevelControllerTest, CombinationsOutsideTheirDomainAreRefused) {
    int minCount = 0;
    int maxCount = 0;
    // A negative sum, a minimum of 0 and a minimum above the maximum are refused. With 0 allowed
    // as a term, the largest count would have no limit.
    EXPECT_THROW(controller->FindCombinations(-1, 1, 3, minCount, maxCount), std::invalid_argument);
    EXPECT_THROW(controller->FindCombinations(5, 0, 3, minCount, maxCount), std::invalid_argument);
    EXPECT_THROW(controller->FindCombinations(5, 4, 3, minCount, maxCount), std::invalid_argument);
}

}  // namespace
