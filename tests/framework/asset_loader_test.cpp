/*
 * Feeds asset files, from folders on disk or from text held in memory, through AssetLoader into an
 * AssetDatabase, then checks three results against each other: the objects found in the database,
 * the counts and skipped files in the report, and the captured log lines. In-memory cases share a
 * small set of entity types and one good level, which must survive whatever is wrong with the file
 * under test. Tables of cases run through a loop that gives each case a new database, since a name
 * can be loaded into a database just once. Later tests cover many levels parsed together, levels
 * read when first asked for, and the assets the game ships with.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/pool/ObjectPool.h"
#include "framework/level/assets/AssetLoader.h"

namespace asset_loader_test {

using engine::Int2;
using engine::LogCapture;
using engine::LogLevel;
using namespace _LMR;

using Files = std::map<std::string, std::string>;

// Gives each test a log capture and an empty database. Process-wide state is reset both before and
// after, so neither an earlier test's leftovers nor this one's reach the next.
class AssetLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetProcessState(); }
    void TearDown() override { engine::ResetProcessState(); }

    // Puts the texts into an in-memory source and loads them into the current database. The source
    // is gone when this returns, which suits LoadAll because it reads everything during the call;
    // levels read later need a source that lives on.
    AssetLoadReport Load(const Files& files) {
        MemoryAssetSource source;
        for (const auto& [path, text] : files) source.Add(path, text);
        return AssetLoader::LoadAll(source, *db);
    }

    // Copies the texts of one level in the order they were logged, for counting lines and for
    // printing what was really logged when an expectation fails.
    std::vector<std::string> Lines(LogLevel level) const {
        std::vector<std::string> lines;
        for (const auto& line : log.Lines()) {
            if (line.level == level) lines.push_back(line.text);
        }
        return lines;
    }

    // Looks for a piece inside a line, for messages whose full text the test can't fix, such as
    // "bad JSON: " followed by the parser's own wording.
    bool HasLineContaining(LogLevel level, const std::string& piece) const {
        for (const auto& line : Lines(level)) {
            if (line.find(piece) != std::string::npos) return true;
        }
        return false;
    }

    LogCapture log;
    // Held by pointer so that a loop over cases can swap in an empty database without leaving the
    // test.
    std::unique_ptr<AssetDatabase> db = std::make_unique<AssetDatabase>();
};

// The entity types every in-memory case starts from.
Files WithTypes(Files files) {
    // These entries are written over the case's own, so a case that used one of these paths would
    // lose its file. The cases therefore use other names, such as levels/L.json or
    // entity_types/Ruby.json.
    files["entity_types/Red.json"] = R"({ "type": "Red", "code": "R", "prefab": "Character_Red" })";
    files["entity_types/Blue.json"] = R"({ "type": "Blue", "code": "B", "prefab": "Character_Blue" })";
    files["entity_types/Green.json"] = R"({ "type": "Green", "code": "G", "prefab": "Character_Green" })";
    // The templateKind makes the code X a box and P a pipe; both need an entry in a layer's
    // contents, while the plain types need none.
    files["entity_types/Box.json"] = R"({ "type": "Box", "code": "X", "prefab": "Box", "templateKind": "box" })";
    files["entity_types/Pipe.json"] = R"({ "type": "Pipe", "code": "P", "prefab": "Pipe", "templateKind": "pipe" })";
    files["entity_types/Wall.json"] = R"({ "type": "Wall", "code": "W", "prefab": "Wall" })";
    // The control level: two characters on a 2 x 1 board, with nothing to warn about. Tests look
    // it up to show that one bad file doesn't stop the others.
    files["levels/Good.json"] = R"({ "parts": [ { "layers": [ { "grid": ["R B"] } ] } ] })";
    return files;
}

// Wraps one or more layers, separated by commas, in a level with a single inline part. partExtra
// is pasted in front of "layers", so it must end with a comma of its own, as in "width": 2, or the
// JSON breaks.
std::string LevelWithLayer(const std::string& layerJson, const std::string& partExtra = "") {
    return R"({ "parts": [ { )" + partExtra + R"( "layers": [ )" + layerJson + R"( ] } ] })";
}

// ---- The fixture folder ----------------------------------------------------------------------

class FixtureFolderTest : public AssetLoaderTest {
protected:
    // The base reset has to come first, so that the load starts from clean process state. Each
    // test in this group then gets its own copy of the loaded fixture.
    void SetUp() override {
        AssetLoaderTest::SetUp();
        report = AssetLoader::LoadFolder(std::string(SP_TEST_DATA_DIR) + "/level_assets", *db);
    }
    AssetLoadReport report;
};

TEST_F(FixtureFolderTest, LoadsEveryAssetWithoutAMessage) {
    EXPECT_TRUE(report.Clean()) << report.errors << " errors, " << report.warnings << " warnings";
    EXPECT_TRUE(log.Lines().empty());
    // Fifteen files: six entity types, two levels, two containers, and one each of part,
    // randomizer, flow, game settings and notification settings. The part written inside First
    // isn't a file and adds nothing. A file added to the fixture folder changes this sum.
    EXPECT_EQ(report.loaded, 6 + 1 + 1 + 1 + 1 + 2 + 2 + 1);
    EXPECT_EQ(db->EntityTypes().size(), 6u);
}

// Checks what a type file turns into, including that lookup works by name and by code and leads to
// the same object.
TEST_F(FixtureFolderTest, EntityTypesKeepTheirAuthoredValues) {
    const GridEntityType* red = db->FindEntityType("Red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->Name(), "Red");
    EXPECT_EQ(red->Type(), "Red");
    EXPECT_EQ(red->Code(), "R");
    EXPECT_EQ(red->PrefabName(), "Character_Red");
    EXPECT_EQ(red->templateKind, TemplateKind::Plain);
    // A colour byte becomes a channel by dividing by 255: 0xE0 is 224, so about 0.878, and 0x40 is
    // 64, so about 0.251. The comparison leaves room for rounding to float.
    EXPECT_NEAR(red->color.r, 0xE0 / 255.0f, 1e-6);
    EXPECT_NEAR(red->color.g, 0x40 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(red->color.a, 1.0f);
    EXPECT_FLOAT_EQ(db->FindEntityType("Blue")->color.b, 0.9f);
    EXPECT_NEAR(db->FindEntityType("Green")->color.a, 1.0f, 1e-6);
    EXPECT_TRUE(db->FindEntityType("Box")->IsBox());
    EXPECT_TRUE(db->FindEntityType("Pipe")->IsPipe());
    EXPECT_EQ(db->FindEntityTypeByCode("X"), db->FindEntityType("Box"));
    // A code nobody declared gives null, not a default type.
    EXPECT_EQ(db->FindEntityTypeByCode("Q"), nullptr);
}

// Pins the stored form of a grid: one list per layer, row after row from the top text row, so a
// cell sits at row * width + column. Contents are kept in a second list with the same indexing.
TEST_F(FixtureFolderTest, TheTextGridBecomesTheStoredListsInReadingOrder) {
    const GridLevelData* first = db->FindLevel("First");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Seed(), 1234);
    EXPECT_FALSE(first->IsHardLevel());
    EXPECT_EQ(first->levelDataRandomizer, db->FindRandomizer("Default"));
    ASSERT_EQ(first->LevelParts().size(), 2u);
    const auto* part = dynamic_cast<const GridLevelPartData*>(first->LevelParts()[0]);
    ASSERT_NE(part, nullptr);
    // An inline part has no file name, so its name is made from the level's name and its place in
    // the parts list.
    EXPECT_EQ(part->Name(), "First[0]");
    EXPECT_EQ(part->Seed(), 7);
    EXPECT_EQ(part->TutorialPrefab(), "TutorialHand");
    // Cells here are [x, y] with y counted upward, so (0, 1) on this board two rows high is the
    // top left cell, the first one in the text.
    EXPECT_EQ(part->TutorialTap(), std::optional<Int2>(Int2(0, 1)));
    EXPECT_EQ(part->TutorialHint(), "Boxes open when a neighbour leaves");
    // The second part states no tutorial cell, which must come out as an empty optional and not as
    // cell (0, 0).
    EXPECT_FALSE(dynamic_cast<const GridLevelPartData*>(first->LevelParts()[1])->TutorialTap());
    EXPECT_EQ(part->Width(), 3);
    EXPECT_EQ(part->Height(), 2);

    // One pointer for each code, so that the lists below read like the text grid. An asset is
    // compared by address because one file gives one object.
    const GridEntityType *R = db->FindEntityTypeByCode("R"), *B = db->FindEntityTypeByCode("B"),
                         *G = db->FindEntityTypeByCode("G"), *X = db->FindEntityTypeByCode("X"),
                         *P = db->FindEntityTypeByCode("P");
    using List = std::vector<const GridEntityType*>;
    using Group = GridLevelPartLayer::Group;
    ASSERT_EQ(part->LevelLayers().size(), 2u);
    const GridLevelPartLayer& layer0 = part->LevelLayers()[0];
    const GridLevelPartLayer& layer1 = part->LevelLayers()[1];
    // Reads as "R X P" above "B . R"; the empty cell is stored as a null pointer so that the later
    // indices stay in place.
    EXPECT_EQ(layer0.typeSpawnData, (List{R, X, P, B, nullptr, R}));
    EXPECT_EQ(layer1.typeSpawnData, (List{R, nullptr, nullptr, B, nullptr, nullptr}));
    // The contents list has six entries, one for each cell of the 3 x 2 board, although just two
    // cells have contents. This keeps both lists usable with the same index.
    ASSERT_EQ(layer0.pendingTypeSpawnData.size(), 6u);
    ASSERT_EQ(layer1.pendingTypeSpawnData.size(), 6u);
    // Index 1 is row 0, column 1, the box. Its single group holds three characters in the order
    // written.
    EXPECT_EQ(layer0.pendingTypeSpawnData[1].groups, (std::vector<Group>{Group({G, G, B})}));
    // Index 2 is the pipe in the top right cell. It keeps its groups apart, R R and then B,
    // because they're separate releases.
    EXPECT_EQ(layer0.pendingTypeSpawnData[2].groups, (std::vector<Group>{Group({R, R}), Group({B})}));
    EXPECT_EQ(layer0.pendingTypeSpawnData[2].direction, Int2(0, -1));
    // The same pipe has a further group written in the second layer. It stays with that layer here
    // and is joined to the others when spawn data is made.
    EXPECT_EQ(layer1.pendingTypeSpawnData[2].groups, (std::vector<Group>{Group({G})}));
    // Cells without contents keep no groups and a zero direction, which can't be mistaken for a
    // real step.
    for (size_t k : {0u, 3u, 4u, 5u}) {
        EXPECT_TRUE(layer0.pendingTypeSpawnData[k].groups.empty()) << k;
        EXPECT_EQ(layer0.pendingTypeSpawnData[k].direction, Int2(0, 0)) << k;
    }
    // Each type is listed once, where the grid first shows it, so the second R adds nothing. Green
    // stands only inside the box and pipe and is left out of the list, yet it still spawns from
    // them.
    EXPECT_EQ(part->GridEntityTypeArray(), (List{R, X, P, B})) << "unstated palette: types in order of appearance";
}

// Follows the same part one stage further, from stored lists to spawn records. Rows flip on the
// way: the text counts from the top, the board from the bottom, so y = height - 1 - row.
TEST_F(FixtureFolderTest, TheLoadedPartSpawnsAsItsGridReads) {
    const auto* part = dynamic_cast<const GridLevelPartData*>(db->FindLevel("First")->LevelParts()[0]);
    ASSERT_NE(part, nullptr);
    const GridEntityType *R = db->FindEntityTypeByCode("R"), *B = db->FindEntityTypeByCode("B"),
                         *G = db->FindEntityTypeByCode("G"), *X = db->FindEntityTypeByCode("X"),
                         *P = db->FindEntityTypeByCode("P");
    const auto records = part->InitialEntitySpawnData();
    struct Expected {
        const GridEntityType* type;
        Int2 position;
        int layer;
    };
    // Bottom text row first ("B . R" is grid row 0), a cell's layers in order.
    const std::vector<Expected> expected = {{B, {0, 0}, 0}, {B, {0, 0}, 1}, {R, {2, 0}, 0}, {R, {0, 1}, 0},
                                            {R, {0, 1}, 1}, {X, {1, 1}, 0}, {P, {2, 1}, 0}};
    // An assertion that stops the test, because the loop and the fixed indices 5 and 6 below would
    // otherwise run past a shorter list.
    ASSERT_EQ(records.size(), expected.size());
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].type, expected[i].type) << i;
        EXPECT_EQ(records[i].position, expected[i].position) << i;
        EXPECT_EQ(records[i].layer, expected[i].layer) << i;
    }
    // Record 5 is the box at (1, 1), text row 0, column 1, with its characters in the order
    // written.
    EXPECT_EQ(*records[5].stackEntityTypes, (std::vector<const GridEntityType*>{G, G, B}));
    // Two groups come from the pipe's entry in layer 0 and one from layer 1, in layer order, so
    // the last, at index 2, is the single G.
    ASSERT_EQ(records[6].pipeContent->size(), 3u);
    EXPECT_EQ((*records[6].pipeContent)[2].entityTypes, (std::vector<const GridEntityType*>{G}));
    EXPECT_EQ(records[6].pipeOrientation, Int2(0, -1));
    EXPECT_EQ(records[6].position + records[6].pipeOrientation, Int2(2, 0)) << "the pipe releases onto the R below it";
}

// Compares addresses, not contents: a level, part or randomizer named from several places must be
// the one object in the database, or lookups such as GetIndex would miss it.
TEST_F(FixtureFolderTest, OneFileIsOneAssetWhereverItIsReferenced) {
    const GridLevelData* first = db->FindLevel("First");
    const GridLevelData* second = db->FindLevel("Second");
    const LevelDataContainer* main = db->FindContainer("main");
    const LevelDataContainer* procedural = db->FindContainer("procedural");
    ASSERT_TRUE(first && second && main && procedural);

    ASSERT_EQ(main->Count(), 3);
    EXPECT_EQ(main->GetLevelData(0), first);
    EXPECT_EQ(main->GetLevelData(1), second) << "listed without its .json";
    EXPECT_EQ(main->GetLevelData(2), first) << "the same file listed twice is the same asset";
    // First is listed at 0 and again at 2; the index given back is the earlier one.
    EXPECT_EQ(main->GetIndex(first), 0);
    EXPECT_EQ(procedural->GetLevelData(0), second);
    // A level that isn't in the container gives -1, so callers must test for it before using the
    // result as an index.
    EXPECT_EQ(procedural->GetIndex(first), -1);

    const GridLevelPartData* shared = db->FindLevelPart("SharedCorner");
    ASSERT_NE(shared, nullptr);
    // The part file is named by both levels, and each holds a pointer to the same object.
    EXPECT_EQ(first->LevelParts()[1], shared);
    ASSERT_EQ(second->LevelParts().size(), 1u);
    EXPECT_EQ(second->LevelParts()[0], shared);
    // The part file states no size, so the first grid decides it.
    EXPECT_EQ(shared->Width(), 2) << "size taken from the grid";
    EXPECT_EQ(shared->Height(), 2);
    EXPECT_EQ(shared->GridEntityTypeArray(),
              (std::vector<const GridEntityType*>{db->FindEntityType("Wall"), db->FindEntityType("Green")}));

    EXPECT_TRUE(second->IsHardLevel());
    EXPECT_TRUE(second->RandomizeOnLoad());
    // A negative seed must keep its sign through the loader.
    EXPECT_EQ(second->Seed(), -5);

    const ProceduralLevelFlow* flow = db->FindProceduralLevelFlow("Loop");
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->randomizer, db->FindRandomizer("Default"));
    // The flow keeps its own order, Second and then First, the reverse of the main container's
    // opening entries.
    EXPECT_EQ(flow->levelData, (std::vector<const LevelData*>{second, first}));
}

TEST_F(FixtureFolderTest, SettingsCarryTheirFileValues) {
    const GameSettings* game = db->FindGameSettings();
    ASSERT_NE(game, nullptr);
    EXPECT_FLOAT_EQ(game->ApparitionScaleDuration, 0.3f);
    EXPECT_EQ(game->ApparitionScaleEase, engine::Easing::InOutSine);
    EXPECT_EQ(game->MainJump.Curve, engine::Easing::OutQuad);
    EXPECT_EQ(game->SideJump.Curve, engine::Easing::Linear);
    EXPECT_FLOAT_EQ(game->MainJump.Delay, 0.1f);
    EXPECT_FLOAT_EQ(game->MainJump.Duration, 0.45f);
    EXPECT_FLOAT_EQ(game->MainJump.Force, 1.5f);
    EXPECT_FLOAT_EQ(game->SideJump.Duration, 0.2f);
    EXPECT_FLOAT_EQ(game->LooseApparitionDelay, 1.5f);
    EXPECT_FLOAT_EQ(game->pathSmoothingParameters.PullStrength, 0.35f);
    EXPECT_FLOAT_EQ(game->pathSmoothingParameters.MaxAbsolutePullStrength, 0.6f);
    EXPECT_TRUE(game->pathSmoothingParameters.PullStrengthIsRelative);
    EXPECT_EQ(game->pathSmoothingParameters.Subdivisions, 6);

    const NotificationSettings* notifications = db->FindNotificationSettings();
    ASSERT_NE(notifications, nullptr);
    EXPECT_EQ(notifications->NotificationTitle(), "Fixture title");
    EXPECT_FLOAT_EQ(notifications->DelayBetweenNotificationsInHours(), 12.0f);
    ASSERT_EQ(notifications->NotificationTexts().size(), 2u);
    EXPECT_EQ(notifications->NotificationTexts()[1], "Your parade is waiting.");

    const LevelDataRandomizer* randomizer = db->FindRandomizer("Default");
    ASSERT_NE(randomizer, nullptr);
    EXPECT_EQ(randomizer->minObjectCount, 3);
    EXPECT_EQ(randomizer->maxObjectCount, 9);
}

// Binding happens after loading: the database asks the given function for each type's prefab by
// name and stores the pointer it gets back. A null answer is logged as an error and counted, and
// that type keeps a null prefab.
TEST_F(FixtureFolderTest, PrefabsAreBoundByNameAndUnknownNamesReported) {
    // Drops earlier lines so that the error checked at the end can only come from the binding.
    log.Clear();
    const engine::Prefab character{"Character", {}};
    const engine::Prefab* const kCharacter = &character;
    int asked = 0;
    const int unresolved = db->BindPrefabs([&](std::string_view name) -> const engine::Prefab* {
        ++asked;
        // "Character_" has ten letters. A shorter name such as "Box" is cut at its own end and
        // compares unequal, so it is answered with null.
        return name.substr(0, 10) == "Character_" ? kCharacter : nullptr;
    });
    // One question for each of the six types, including those that end up unresolved.
    EXPECT_EQ(asked, 6);
    EXPECT_EQ(unresolved, 3) << "Box, Pipe and Wall are not in this registry";
    EXPECT_EQ(db->FindEntityType("Red")->Prefab(), kCharacter);
    EXPECT_EQ(db->FindEntityType("Box")->Prefab(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "entity_types/Box.json: prefab: no prefab named 'Box'"));
}

// Loads a folder with two broken levels. The failure stays at the level file: it isn't registered,
// and the container that lists it drops the entry but loads all the same.
TEST_F(AssetLoaderTest, ABadLevelIsSkippedAndTheRestLoad) {
    const AssetLoadReport report =
        AssetLoader::LoadFolder(std::string(SP_TEST_DATA_DIR) + "/level_assets_with_errors", *db);

    EXPECT_NE(db->FindLevel("Good"), nullptr);
    EXPECT_EQ(db->FindLevel("BrokenJson"), nullptr);
    EXPECT_EQ(db->FindLevel("UnknownCode"), nullptr);
    // Holds the two level files alone. The container logged errors as well, but it was loaded and
    // so isn't among the skipped files.
    EXPECT_EQ(report.skippedFiles, (std::vector<std::string>{"levels/BrokenJson.json", "levels/UnknownCode.json"}));

    EXPECT_TRUE(HasLineContaining(LogLevel::Error, "levels/BrokenJson.json: bad JSON: "));
    EXPECT_TRUE(HasLineContaining(LogLevel::Error, "line 2, column ")) << "nlohmann's position is kept";
    EXPECT_TRUE(log.Contains(
        LogLevel::Error, "levels/UnknownCode.json: parts[0].layers[0].grid, row 0, column 1: unknown type code 'Q'"));

    const LevelDataContainer* main = db->FindContainer("main");
    ASSERT_NE(main, nullptr) << "a container keeps the levels that did load";
    // The file lists Good, BrokenJson, UnknownCode, Missing, Good. The three that can't be used
    // fall out, the order of the rest is kept, and the repeated Good stays twice.
    EXPECT_EQ(main->levels, (std::vector<const LevelData*>{db->FindLevel("Good"), db->FindLevel("Good")}));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "containers/main.json: levels[1]: the level levels/BrokenJson.json has errors and was not "
                             "loaded; entry left out"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "containers/main.json: levels[3]: no level file levels/Missing.json; entry left out"));
    // One error for each of the two broken levels and one for each of the three container entries
    // left out.
    EXPECT_EQ(report.errors, 5);
    EXPECT_TRUE(HasLineContaining(LogLevel::Error, "2 not loaded, 5 errors")) << "a summary line closes the load";
}

// A folder that isn't there must not pass for an empty set of assets: it counts as one error of
// its own.
TEST_F(AssetLoaderTest, AMissingFolderIsReported) {
    const AssetLoadReport report = AssetLoader::LoadFolder(std::string(SP_TEST_DATA_DIR) + "/no_such_folder", *db);
    EXPECT_EQ(report.errors, 1);
    EXPECT_TRUE(HasLineContaining(LogLevel::Error, "no_such_folder: asset folder not found"));
}

// ---- Errors: file, field (or row and column), reason -----------------------------------------

struct ErrorCase {
    const char* name;
    // Only the files peculiar to the case; the shared types and the good level are added just
    // before loading.
    Files files;
    std::string expectedError;
    std::string notLoaded;  // path of the file that must be skipped
};

// Runs each broken input alone beside the good files. The expected text pins the form of a
// message: file path, path to the field, or row and column, then the reason. Rows and columns in
// it count from 0, with row 0 the top text row, as the designer sees the grid.
TEST_F(AssetLoaderTest, EveryErrorNamesFileFieldAndReasonAndSkipsOnlyThatFile) {
    // Sizes come from "width" and "height" or, if unstated, from the first grid: "R B" makes a 2 x
    // 1 part, so a second layer with two rows is refused. A box reads its contents from layer 0
    // even when it stands higher up. A pipe may take groups from any layer, but its direction must
    // be in layer 0.
    const std::vector<ErrorCase> cases = {
        {"unknown code in a grid",
         {{"levels/L.json", LevelWithLayer(R"({ "grid": ["R Q", "B R"] })")}},
         "levels/L.json: parts[0].layers[0].grid, row 0, column 1: unknown type code 'Q'",
         "levels/L.json"},
        {"too few rows",
         {{"levels/L.json", LevelWithLayer(R"({ "grid": ["R B"] })", R"("width": 2, "height": 2,)")}},
         "levels/L.json: parts[0].layers[0].grid: has 1 rows, expected 2 (the part's height)",
         "levels/L.json"},
        {"a row of the wrong width",
         {{"levels/L.json", LevelWithLayer(R"({ "grid": ["R B", "R B G"] })")}},
         "levels/L.json: parts[0].layers[0].grid, row 1: has 3 cells, expected 2 (the part's width)",
         "levels/L.json"},
        {"second layer of another size",
         {{"levels/L.json", LevelWithLayer(R"({ "grid": ["R B"] }, { "grid": ["R", "B"] })")}},
         "levels/L.json: parts[0].layers[1].grid: has 2 rows, expected 1 (the part's height)",
         "levels/L.json"},
        {"box without contents",
         {{"levels/L.json", LevelWithLayer(R"({ "grid": ["R X"] })")}},
         "levels/L.json: parts[0].layers[0].grid, row 0, column 1: box 'X' has no contents; list its characters in "
         "parts[0].layers[0].contents at row 0, column 1 (a box always reads layer 0)",
         "levels/L.json"},
        {"box contents written on the box's own upper layer",
         {{"levels/L.json", LevelWithLayer(R"({ "grid": ["R ."] },
              { "grid": ["R X"], "contents": [ { "row": 0, "column": 1, "groups": ["R R"] } ] })")}},
         "levels/L.json: parts[0].layers[1].grid, row 0, column 1: box 'X' has no contents; list its characters in "
         "parts[0].layers[0].contents at row 0, column 1 (a box always reads layer 0)",
         "levels/L.json"},
        {"pipe without contents",
         {{"levels/L.json",
           LevelWithLayer(
               R"({ "grid": ["P", "R"], "contents": [ { "row": 0, "column": 0, "direction": "Down" } ] })")}},
         "levels/L.json: parts[0].layers[0].grid, row 0, column 0: pipe 'P' has no contents; list its groups in the "
         "contents of any layer at row 0, column 0",
         "levels/L.json"},
        {"pipe without direction",
         {{"levels/L.json",
           LevelWithLayer(R"({ "grid": ["P", "R"], "contents": [ { "row": 0, "column": 0, "groups": ["R"] } ] })")}},
         "levels/L.json: parts[0].layers[0].grid, row 0, column 0: pipe 'P' has no direction; give one in "
         "parts[0].layers[0].contents at row 0, column 0",
         "levels/L.json"},
        {"diagonal pipe direction",
         {{"levels/L.json",
           LevelWithLayer(
               R"({ "grid": ["P R"], "contents": [ { "row": 0, "column": 0, "direction": [1, 1], "groups": ["R"] } ] })")}},
         "levels/L.json: parts[0].layers[0].contents[0].direction: (1, 1) is not one step; use Up, Down, Left, Right "
         "or "
         "one of [0, 1], [0, -1], [-1, 0], [1, 0]",
         "levels/L.json"},
        {"two-step pipe direction",
         {{"levels/L.json",
           LevelWithLayer(
               R"({ "grid": ["P R"], "contents": [ { "row": 0, "column": 0, "direction": [2, 0], "groups": ["R"] } ] })")}},
         "levels/L.json: parts[0].layers[0].contents[0].direction: (2, 0) is not one step; use Up, Down, Left, Right "
         "or "
         "one of [0, 1], [0, -1], [-1, 0], [1, 0]",
         "levels/L.json"},
        {"named direction that does not exist",
         {{"levels/L.json",
           LevelWithLayer(
               R"({ "grid": ["P R"], "contents": [ { "row": 0, "column": 0, "direction": "North", "groups": ["R"] } ] })")}},
         "levels/L.json: parts[0].layers[0].contents[0].direction: 'North' is not a direction (Up, Down, Left or "
         "Right)",
         "levels/L.json"},
        {"unknown code in a group",
         {{"levels/L.json",
           LevelWithLayer(R"({ "grid": ["X"], "contents": [ { "row": 0, "column": 0, "groups": ["R Z"] } ] })")}},
         "levels/L.json: parts[0].layers[0].contents[0].groups[0]: unknown type code 'Z'",
         "levels/L.json"},
        {"empty marker in a group",
         {{"levels/L.json",
           LevelWithLayer(R"({ "grid": ["X"], "contents": [ { "row": 0, "column": 0, "groups": [["R", "."]] } ] })")}},
         "levels/L.json: parts[0].layers[0].contents[0].groups[0]: '.' marks an empty cell and cannot stand for a "
         "character here",
         "levels/L.json"},
        {"contents outside the board",
         {{"levels/L.json",
           LevelWithLayer(R"({ "grid": ["X"], "contents": [ { "row": 1, "column": 0, "groups": ["R"] } ] })")}},
         "levels/L.json: parts[0].layers[0].contents[0].row: 1 is outside the board (rows 0 to 0, 0 is the top row)",
         "levels/L.json"},
        {"one cell described twice",
         {{"levels/L.json", LevelWithLayer(R"({ "grid": ["X"], "contents": [ { "row": 0, "column": 0, "groups": ["R"] },
                                                                             { "row": 0, "column": 0, "groups": ["B"] } ] })")}},
         "levels/L.json: parts[0].layers[0].contents[1]: row 0, column 0 is already described by "
         "parts[0].layers[0].contents[0]",
         "levels/L.json"},
        {"contents entry without anything",
         {{"levels/L.json", LevelWithLayer(R"({ "grid": ["X"], "contents": [ { "row": 0, "column": 0 } ] })")}},
         "levels/L.json: parts[0].layers[0].contents[0]: gives neither groups nor a direction",
         "levels/L.json"},
        {"unknown palette code",
         {{"levels/L.json", LevelWithLayer(R"({ "grid": ["R"] })", R"("palette": ["R", "Y"],)")}},
         "levels/L.json: parts[0].palette[1]: unknown type code 'Y'",
         "levels/L.json"},
        {"width of the wrong kind",
         {{"levels/L.json", LevelWithLayer(R"({ "grid": ["R"] })", R"("width": "five",)")}},
         "levels/L.json: parts[0].width: expected a 32-bit integer, found \"five\"",
         "levels/L.json"},
        {"width that is no board",
         {{"levels/L.json", LevelWithLayer(R"({ "grid": ["R"] })", R"("width": 0,)")}},
         "levels/L.json: parts[0].width: 0 is not a board size (1 to 256)",
         "levels/L.json"},
        {"tutorial cell off the board",
         {{"levels/L.json", LevelWithLayer(R"({ "grid": ["R R"] })", R"("tutorialTap": [2, 0],)")}},
         "levels/L.json: parts[0].tutorialTap: [2, 0] is off the 2 x 1 board",
         "levels/L.json"},
        {"tutorial cell that is no cell",
         {{"levels/L.json", LevelWithLayer(R"({ "grid": ["R R"] })", R"("tutorialTap": "0,0",)")}},
         "levels/L.json: parts[0].tutorialTap: expected a cell [x, y], found \"0,0\"",
         "levels/L.json"},
        {"seed beyond 32 bits",
         {{"levels/L.json", R"({ "seed": 4294967296, "parts": [] })"}},
         "levels/L.json: seed: expected a 32-bit integer, found 4294967296",
         "levels/L.json"},
        {"part without layers",
         {{"levels/L.json", R"({ "parts": [ { "width": 2 } ] })"}},
         "levels/L.json: parts[0].layers: missing",
         "levels/L.json"},
        {"grid row that is not text",
         {{"levels/L.json", LevelWithLayer(R"({ "grid": ["R", 7] })")}},
         "levels/L.json: parts[0].layers[0].grid, row 1: expected a text row, found 7",
         "levels/L.json"},
        {"parts that are not a list",
         {{"levels/L.json", R"({ "parts": { "width": 2 } })"}},
         "levels/L.json: parts: expected a list of level parts, found object",
         "levels/L.json"},
        {"a part that is a number",
         {{"levels/L.json", R"({ "parts": [ 3 ] })"}},
         "levels/L.json: parts[0]: expected an object, found number",
         "levels/L.json"},
        {"missing shared part",
         {{"levels/L.json", R"({ "parts": [ "Nowhere.json" ] })"}},
         "levels/L.json: parts[0]: no part file parts/Nowhere.json",
         "levels/L.json"},
        {"shared part named by a path",
         {{"levels/L.json", R"({ "parts": [ "../levels/Good.json" ] })"}},
         "levels/L.json: parts[0]: '../levels/Good.json' is not a plain file name in parts/",
         "levels/L.json"},
        {"shared part with an error",
         {{"parts/Bad.json", R"({ "layers": [ { "grid": ["Q"] } ] })"}, {"levels/L.json", R"({ "parts": [ "Bad" ] })"}},
         "levels/L.json: parts[0]: the part parts/Bad.json has errors and was not loaded",
         "levels/L.json"},
        {"unknown randomizer",
         {{"levels/L.json", R"({ "randomizer": "Wild", "parts": [] })"}},
         "levels/L.json: randomizer: no randomizer file randomizers/Wild.json",
         "levels/L.json"},
        {"a level that is a list",
         {{"levels/L.json", "[1, 2]"}},
         "levels/L.json: expected an object, found array",
         "levels/L.json"},
        {"container without a list",
         {{"containers/main.json", R"({ "levels": "Good.json" })"}},
         "containers/main.json: levels: expected a list of strings, found string",
         "containers/main.json"},
        {"container without levels",
         {{"containers/main.json", R"({ })"}},
         "containers/main.json: levels: missing",
         "containers/main.json"},
        {"entity type reusing a code",
         {{"entity_types/Ruby.json", R"({ "type": "Ruby", "code": "R" })"}},
         "entity_types/Ruby.json: code: 'R' is already used by entity_types/Red.json",
         "entity_types/Ruby.json"},
        {"entity type with the empty code",
         {{"entity_types/Void.json", R"({ "type": "Void", "code": "." })"}},
         "entity_types/Void.json: code: '.' is kept for empty cells",
         "entity_types/Void.json"},
        {"entity type code with a space",
         {{"entity_types/Void.json", R"({ "type": "Void", "code": "V V" })"}},
         "entity_types/Void.json: code: 'V V' must be one word without spaces",
         "entity_types/Void.json"},
        {"entity type without a type",
         {{"entity_types/Void.json", R"({ "type": "", "code": "V" })"}},
         "entity_types/Void.json: type: must not be empty: characters match by this name",
         "entity_types/Void.json"},
        {"entity type without a code",
         {{"entity_types/Void.json", R"({ "type": "Void" })"}},
         "entity_types/Void.json: code: missing",
         "entity_types/Void.json"},
        {"unknown template kind",
         {{"entity_types/Void.json", R"({ "type": "Void", "code": "V", "templateKind": "crate" })"}},
         "entity_types/Void.json: templateKind: 'crate' is not a template kind (plain, box or pipe)",
         "entity_types/Void.json"},
        {"bad colour",
         {{"entity_types/Void.json", R"({ "type": "Void", "code": "V", "color": "#12345" })"}},
         "entity_types/Void.json: color: '#12345' is not a colour such as \"#E04040\" or \"#E04040FF\"",
         "entity_types/Void.json"},
        {"colour channel above one",
         {{"entity_types/Void.json", R"({ "type": "Void", "code": "V", "color": [1, 2, 0] })"}},
         "entity_types/Void.json: color[1]: expected a channel from 0 to 1, found 2",
         "entity_types/Void.json"},
        {"subdivisions out of range",
         {{"game_settings/GameSettings.json", R"({ "pathSmoothingParameters": { "Subdivisions": 11 } })"}},
         "game_settings/GameSettings.json: pathSmoothingParameters.Subdivisions: 11 is outside 2 to 10",
         "game_settings/GameSettings.json"},
        {"unknown ease",
         {{"game_settings/GameSettings.json", R"({ "SideJump": { "Curve": "Wobbly" } })"}},
         "game_settings/GameSettings.json: SideJump.Curve: 'Wobbly' is not an ease (Linear, OutQuad, OutBack, "
         "InOutSine...)",
         "game_settings/GameSettings.json"},
        {"misspelt ease is not guessed",
         {{"game_settings/GameSettings.json", R"({ "ApparitionScaleEase": "outback" })"}},
         "game_settings/GameSettings.json: ApparitionScaleEase: 'outback' is not an ease (Linear, OutQuad, OutBack, "
         "InOutSine...)",
         "game_settings/GameSettings.json"},
        {"negative jump duration",
         {{"game_settings/GameSettings.json", R"({ "MainJump": { "Duration": -1 } })"}},
         "game_settings/GameSettings.json: MainJump.Duration: -1 is negative; a time in seconds cannot be",
         "game_settings/GameSettings.json"},
        {"no spacing between reminders",
         {{"notification_settings/NotificationSettings.json", R"({ "delayBetweenNotificationsInHours": 0 })"}},
         "notification_settings/NotificationSettings.json: delayBetweenNotificationsInHours: 0 is not a delay: "
         "reminders need a spacing above 0 hours",
         "notification_settings/NotificationSettings.json"},
        {"reminder text that is not text",
         {{"notification_settings/NotificationSettings.json", R"({ "notificationTexts": ["Hi", false] })"}},
         "notification_settings/NotificationSettings.json: notificationTexts[1]: expected a string, found false",
         "notification_settings/NotificationSettings.json"},
        {"bool of the wrong kind",
         {{"levels/L.json", R"({ "isHardLevel": "yes", "parts": [] })"}},
         "levels/L.json: isHardLevel: expected true or false, found \"yes\"",
         "levels/L.json"},
    };

    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a new database the second case would fail on the shared files, whose names would
        // already be taken.
        db = std::make_unique<AssetDatabase>();
        // Cleared for each case, so a message logged by an earlier one can't satisfy this one's
        // check.
        log.Clear();
        const AssetLoadReport report = Load(WithTypes(c.files));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.expectedError)) << "got:\n"
                                                                    << testing::PrintToString(Lines(LogLevel::Error));
        // The report must name the faulty file too, not just the log, and it uses the same path as
        // the source.
        EXPECT_NE(std::find(report.skippedFiles.begin(), report.skippedFiles.end(), c.notLoaded),
                  report.skippedFiles.end());
        EXPECT_NE(db->FindLevel("Good"), nullptr) << "the other files still load";
        // At least one and not exactly one: a broken shared part gives an error for the part file
        // and another for the level that names it.
        EXPECT_GE(report.errors, 1);
    }
}

// A part that can never be won or lost is refused: nothing to play, or characters that can never
// leave. Walls are told apart from characters by the role the app gives their prefab.
TEST_F(AssetLoaderTest, APartThatCanNeverEndIsAnErrorNamingFileAndPart) {
    // An empty level text is a marker: it selects the case in which the part has a file of its
    // own.
    struct Case {
        const char* name;
        std::string level;
        std::string expectedError;
    };
    // The same reason ends several of the messages below, whatever left the board without
    // characters: no layers, only walls, an empty box, or a palette that keeps the characters out.
    const std::string nothing = "no character to play: the board can never be won";
    // What is counted is characters, not cells: a walled-in box holding "G G" is reported as 2.
    // The palette ["W"] keeps both R and B from spawning, so that level counts as having nobody to
    // play even though its grid shows two. A pipe that can't release is an error here because it
    // holds a character.
    const std::vector<Case> cases = {
        {"no layers", R"({ "parts": [ { "layers": [] } ] })", "levels/L.json: parts[0]: " + nothing},
        {"only empty cells", LevelWithLayer(R"({ "grid": [". .", ". ."] })"), "levels/L.json: parts[0]: " + nothing},
        {"only walls", LevelWithLayer(R"({ "grid": ["W W", "W W"] })"), "levels/L.json: parts[0]: " + nothing},
        {"an empty box",
         LevelWithLayer(R"({ "grid": ["X"], "contents": [ { "row": 0, "column": 0, "groups": [""] } ] })"),
         "levels/L.json: parts[0]: " + nothing},
        {"characters kept out of the palette", LevelWithLayer(R"({ "grid": ["R B"] })", R"("palette": ["W"],)"),
         "levels/L.json: parts[0]: " + nothing},
        {"a character walled in", LevelWithLayer(R"({ "grid": ["W W W", "W R W", "W W W"] })"),
         "levels/L.json: parts[0]: row 1, column 1: 1 character(s) that can never leave (walled in)"},
        {"a box walled in", LevelWithLayer(R"({ "grid": ["W W W", "W X W", "R W R"],
                           "contents": [ { "row": 1, "column": 1, "groups": ["G G"] } ] })"),
         "levels/L.json: parts[0]: row 1, column 1: 2 character(s) that can never leave (walled in)"},
        {"a character under a wall", LevelWithLayer(R"({ "grid": ["W R"] }, { "grid": ["R ."] })"),
         "levels/L.json: parts[0]: row 0, column 0: 1 character(s) that can never leave (walled in, or standing on a "
         "wall or pipe)"},
        {"a pipe facing off the board with characters",
         LevelWithLayer(
             R"({ "grid": ["P R"], "contents": [ { "row": 0, "column": 0, "direction": "Left", "groups": ["B"] } ] })"),
         "levels/L.json: parts[0]: row 0, column 0: the pipe's 1 character(s) can never come out (its output cell is "
         "off "
         "the board)"},
        {"a pipe facing a wall",
         LevelWithLayer(
             R"({ "grid": ["P W R"], "contents": [ { "row": 0, "column": 0, "direction": "Right", "groups": ["B"] } ] })"),
         "levels/L.json: parts[0]: row 0, column 0: the pipe's 1 character(s) can never come out (its output cell is "
         "walled in)"},
        {"a part file of its own", "", "parts/Shared.json: layers: " + nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db = std::make_unique<AssetDatabase>();
        // Set on each new database before the load, because the check runs while parts are read.
        // The role goes by the prefab's name; types with another prefab get the default role.
        db->entityRoleOf = [](const GridEntityType& type) {
            return type.PrefabName() == "Wall" ? EntityRole::Wall : DefaultEntityRole(type);
        };
        log.Clear();
        // In the shared case the message names parts/Shared.json, where the fault lies. The level
        // L that uses the part is refused with it, so the check on L holds for both branches.
        Files files = c.level.empty() ? Files{{"parts/Shared.json", R"({ "layers": [ { "grid": ["W ."] } ] })"},
                                              {"levels/L.json", R"({ "parts": ["Shared"] })"}}
                                      : Files{{"levels/L.json", c.level}};
        const AssetLoadReport report = Load(WithTypes(files));
        EXPECT_EQ(db->FindLevel("L"), nullptr);
        // The good level has no wall and two characters, so the stricter role function must not
        // touch it.
        EXPECT_NE(db->FindLevel("Good"), nullptr);
        EXPECT_GE(report.errors, 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.expectedError)) << "got:\n"
                                                                    << testing::PrintToString(Lines(LogLevel::Error));
    }
}

// Data past the limits that keep a level within a phone's memory is refused, naming the limit.
std::string Repeat(const std::string& word, int count, const std::string& separator) {
    // The separator goes in front of each word except the first: Repeat("R", 3, " ") gives "R R
    // R". A count of 0 gives an empty string.
    std::string out;
    for (int i = 0; i < count; ++i) out += (i ? separator : "") + word;
    return out;
}
std::string FullLayer(int width, int height) {
    // Builds a layer with a character in each cell: FullLayer(2, 3) has three rows of "R R", so it
    // brings width * height characters with it.
    return R"({ "grid": [)" + Repeat("\"" + Repeat("R", width, " ") + "\"", height, ", ") + "] }";
}

// Each case goes past one limit, in most of them by the smallest step, so the message must name
// that limit and the figure found.
TEST_F(AssetLoaderTest, DataPastALimitIsAnErrorNamingFileFieldAndLimit) {
    struct Case {
        const char* name;
        std::string level;
        std::string expectedError;
    };
    // 64 x 64 is 4096 cells and 4096 characters, exactly what one part may hold. Repeating it
    // reaches the level's limit without breaking the part's.
    const std::string part64 = R"({ "layers": [ )" + FullLayer(64, 64) + " ] }";
    // The box itself counts in its cell, so 32 characters inside make 33 stacked. Two full layers
    // make 8192 characters on a part, and five full parts make 20480 in a level. The oversized
    // file is 1048576 dots plus 33 characters of JSON and comment marks, hence 1048609 bytes.
    const std::vector<Case> cases = {
        {"a board side", LevelWithLayer(R"({ "grid": ["R"] })", R"("width": 257,)"),
         "levels/L.json: parts[0].width: 257 is not a board size (1 to 256)"},
        {"board cells", LevelWithLayer(FullLayer(65, 64)),
         "levels/L.json: parts[0].width: a board of 65 x 64 has 4160 cells, more than the limit of 4096"},
        {"layers", LevelWithLayer(Repeat(R"({ "grid": ["R"] })", 17, ", ")),
         "levels/L.json: parts[0].layers: 17 layers, more than the limit of 16"},
        {"characters in a group",
         LevelWithLayer(R"({ "grid": ["X R"], "contents": [ { "row": 0, "column": 0, "groups": [")" +
                        Repeat("G", 33, " ") + R"("] } ] })"),
         "levels/L.json: parts[0].layers[0].contents[0].groups[0]: 33 characters, more than the limit of 32"},
        {"characters in a cell",
         LevelWithLayer(R"({ "grid": ["X R"], "contents": [ { "row": 0, "column": 0, "groups": [")" +
                        Repeat("G", 32, " ") + R"("] } ] })"),
         "levels/L.json: parts[0]: row 0, column 0: 33 characters stacked, more than the limit of 32"},
        {"groups of a pipe",
         LevelWithLayer(
             R"({ "grid": ["P R"], "contents": [ { "row": 0, "column": 0, "direction": "Right", "groups": [)" +
             Repeat("\"G\"", 65, ", ") + R"(] } ] })"),
         "levels/L.json: parts[0].layers[0].contents[0].groups: 65 groups, more than the limit of 64"},
        {"characters on a part", LevelWithLayer(FullLayer(64, 64) + ", " + FullLayer(64, 64)),
         "levels/L.json: parts[0]: 8192 characters and obstacles, more than the limit of 4096 for a part"},
        {"characters in a level", R"({ "parts": [ )" + Repeat(part64, 5, ", ") + " ] }",
         "levels/L.json: parts: 20480 characters and obstacles in all, more than the limit of 16384 for a level"},
        {"parts of a level", R"({ "parts": [ )" + Repeat(R"({ "layers": [ { "grid": ["R"] } ] })", 33, ", ") + " ] }",
         "levels/L.json: parts: 33 parts, more than the limit of 32"},
        {"file size", R"({ "seed": 1, "parts": [] } /* )" + std::string(1 << 20, '.') + " */",
         "levels/L.json: the file is 1048609 bytes, more than the limit of 1048576 bytes"},
        {"nesting", R"({ "seed": )" + std::string(33, '[') + std::string(33, ']') + " }",
         "levels/L.json: lists and objects are nested more than 32 deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db = std::make_unique<AssetDatabase>();
        log.Clear();
        const AssetLoadReport report = Load(WithTypes({{"levels/L.json", c.level}}));
        // A level past a limit isn't cut down to size; it doesn't get into the database at all.
        EXPECT_EQ(db->FindLevel("L"), nullptr);
        EXPECT_NE(db->FindLevel("Good"), nullptr);
        EXPECT_GE(report.errors, 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.expectedError)) << "got:\n"
                                                                    << testing::PrintToString(Lines(LogLevel::Error));
    }
}

// The counterpart of the test above: the same shapes, each exactly at its limit, must pass.
// Together the two catch a comparison that is off by one in either direction.
TEST_F(AssetLoaderTest, DataAtEveryLimitStillLoads) {
    const std::string part64 = R"({ "layers": [ )" + FullLayer(64, 64) + " ] }";
    // Four full parts make 4 * 4096 = 16384 characters, the level's limit. Thirty-one characters
    // and their box fill a cell with 32. The pipe carries 64 groups of 32, which is 2048
    // characters and within the limit for a part.
    const Files files = WithTypes({
        {"levels/Cells.json", R"({ "parts": [ )" + Repeat(part64, 4, ", ") + " ] }"},
        {"levels/Layers.json", LevelWithLayer(Repeat(R"({ "grid": ["R"] })", 16, ", "))},
        {"levels/Parts.json", R"({ "parts": [ )" + Repeat(R"({ "layers": [ { "grid": ["R"] } ] })", 32, ", ") + " ] }"},
        {"levels/Cell.json",
         LevelWithLayer(R"({ "grid": ["X R"], "contents": [ { "row": 0, "column": 0, "groups": [")" +
                        Repeat("G", 31, " ") + R"("] } ] })")},
        {"levels/Pipe.json",
         LevelWithLayer(
             R"({ "grid": ["P R"], "contents": [ { "row": 0, "column": 0, "direction": "Right", "groups": [)" +
             Repeat("\"" + Repeat("G", 32, " ") + "\"", 64, ", ") + R"(] } ] })")},
        {"levels/Deep.json", R"({ "seed": 1, "parts": [ )" + std::string(30, '[') + std::string(30, ']') + " ] }"},
    });
    Load(files);
    // Deep isn't in this list because its nested lists are no valid part, so that level is refused
    // for another reason. It is there for the nesting check below: the object, the "parts" list
    // and 30 more lists are 32 deep.
    for (const char* name : {"Cells", "Layers", "Parts", "Cell", "Pipe"})
        EXPECT_NE(db->FindLevel(name), nullptr) << name;
    // Searches for the word itself, so a complaint about a limit in whichever of the files fails
    // the test.
    EXPECT_FALSE(HasLineContaining(LogLevel::Error, "limit")) << testing::PrintToString(Lines(LogLevel::Error));
    EXPECT_FALSE(HasLineContaining(LogLevel::Error, "nested")) << testing::PrintToString(Lines(LogLevel::Error));
}

TEST_F(AssetLoaderTest, BadJsonNamesTheFileAndThePosition) {
    Load(WithTypes({{"levels/L.json", "{\n  \"seed\": 1,\n  \"parts\": [ { \"layers\": [ ] } \n"}}));
    EXPECT_EQ(db->FindLevel("L"), nullptr);
    EXPECT_NE(db->FindLevel("Good"), nullptr);
    EXPECT_TRUE(HasLineContaining(LogLevel::Error, "levels/L.json: bad JSON: "));
    EXPECT_TRUE(HasLineContaining(LogLevel::Error, "line 4, column 1"));
}

// The parser goes on after the first unknown code, so a designer sees both faults from one run.
// Stopping early would leave the Z in row 1 unreported.
TEST_F(AssetLoaderTest, EveryErrorOfAPartIsReportedNotOnlyTheFirst) {
    Load(WithTypes({{"levels/L.json", LevelWithLayer(R"({ "grid": ["Q R", "R Z"] })")}}));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "levels/L.json: parts[0].layers[0].grid, row 0, column 0: unknown type code 'Q'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "levels/L.json: parts[0].layers[0].grid, row 1, column 1: unknown type code 'Z'"));
}

// Whatever shape the data takes, loading reports and goes on: it never throws and never crashes.
TEST_F(AssetLoaderTest, MalformedDataOfEveryShapeIsReportedNeverFatal) {
    // Twelve values of different kinds. 1e400 is valid JSON text but too large for a double, and
    // the last one is a string holding a zero character.
    const std::vector<std::string> values = {"null",  "true",       "-1", "3.5",    "\"text\"",
                                             "[]",    "[null]",     "{}", "[[[]]]", "[\"R\", {\"row\": -1}]",
                                             "1e400", "\"\\u0000\""};
    // The @ marks the place a value is put in. The templates go down through the structure from
    // the parts list to a single group, so that each reader meets values of a kind it didn't
    // expect.
    const std::vector<std::string> templates = {
        R"({ "parts": @ })",
        R"({ "parts": [ @ ] })",
        R"({ "parts": [ { "width": @, "layers": [ { "grid": ["R"] } ] } ] })",
        R"({ "parts": [ { "layers": @ } ] })",
        R"({ "parts": [ { "layers": [ @ ] } ] })",
        R"({ "parts": [ { "layers": [ { "grid": @ } ] } ] })",
        R"({ "parts": [ { "layers": [ { "grid": ["X"], "contents": @ } ] } ] })",
        R"({ "parts": [ { "layers": [ { "grid": ["X"], "contents": [ @ ] } ] } ] })",
        R"({ "parts": [ { "layers": [ { "grid": ["P"], "contents": [ { "row": 0, "column": 0, "groups": @ } ] } ] } ] })",
        R"({ "parts": [ { "layers": [ { "grid": ["P"], "contents": [ { "row": 0, "column": 0, "groups": [@] } ] } ] } ] })",
        R"({ "parts": [ { "layers": [ { "grid": ["P"], "contents": [ { "row": 0, "column": 0, "direction": @, "groups": ["R"] } ] } ] } ] })",
        R"({ "parts": [ { "palette": @, "layers": [ { "grid": ["R"] } ] } ] })",
        R"({ "seed": @, "randomizer": @, "parts": [] })",
    };
    int cases = 0;
    for (const std::string& shape : templates) {
        for (const std::string& value : values) {
            std::string text = shape;
            // Replaces every @, since the last template has two. The loop ends because no value
            // contains an @ itself; adding one that did would make it run forever.
            for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@')) text.replace(at, 1, value);
            SCOPED_TRACE(text);
            db = std::make_unique<AssetDatabase>();
            // The container lists the level under test before Good, so it also has to cope with an
            // entry that may have been refused.
            const AssetLoadReport report =
                Load(WithTypes({{"levels/L.json", text}, {"containers/main.json", R"({ "levels": ["L", "Good"] })"}}));
            // Some combinations are acceptable: [] as the parts list loads with no more than a
            // warning. So the check runs one way only, from a missing level to an error.
            if (db->FindLevel("L") == nullptr) {
                EXPECT_GE(report.errors, 1) << "a skipped level always says why";
            }
            const LevelDataContainer* main = db->FindContainer("main");
            ASSERT_NE(main, nullptr);
            // Good is last in the list and loads in each case, so the container is never empty
            // here and back() is valid whether or not L was kept.
            EXPECT_EQ(main->levels.back(), db->FindLevel("Good"));
            ++cases;
        }
    }
    // Thirteen templates times twelve values make 156 loads; the count shows that the loops went
    // through all of them.
    EXPECT_EQ(cases, static_cast<int>(templates.size() * values.size()));
}

// ---- Warnings: the file loads, the designer hears about it -----------------------------------

struct WarningCase {
    const char* name;
    // The full text of levels/L.json; the other files are the shared ones.
    std::string level;
    std::string expectedWarning;
};

// Draws the line between a warning and an error: here something written has no effect, but the
// level can still be played, so it must load with an error count of zero.
TEST_F(AssetLoaderTest, SuspiciousButPlayableDataLoadsWithAWarning) {
    // Several cases have a stricter twin among the errors. A pipe facing off the board is just a
    // warning while its group is empty. A palette of ["B"] drops the R but leaves a character to
    // play, whereas one that left none would be refused.
    const std::vector<WarningCase> cases = {
        {"a level without parts", R"({ "seed": 1, "parts": [] })", "levels/L.json: parts: the level has no parts"},
        {"a level with no parts field", R"({ "seed": 1 })", "levels/L.json: parts: the level has no parts"},
        {"a misspelt field", R"({ "sead": 1, "parts": [] })", "levels/L.json: sead: unknown field, ignored"},
        {"a misspelt part field", LevelWithLayer(R"({ "grid": ["R"] })", R"("heigth": 3,)"),
         "levels/L.json: parts[0].heigth: unknown field, ignored"},
        {"contents where no box or pipe stands",
         LevelWithLayer(R"({ "grid": ["R"], "contents": [ { "row": 0, "column": 0, "groups": ["B"] } ] })"),
         "levels/L.json: parts[0].layers[0].contents[0]: never read: no box or pipe stands at row 0, column 0"},
        {"box contents on an upper layer",
         LevelWithLayer(R"({ "grid": ["X"], "contents": [ { "row": 0, "column": 0, "groups": ["B"] } ] },
                           { "grid": ["."], "contents": [ { "row": 0, "column": 0, "groups": ["R"] } ] })"),
         "levels/L.json: parts[0].layers[1].contents[0]: never read: a box takes its contents from "
         "parts[0].layers[0].contents"},
        {"second group of a box",
         LevelWithLayer(R"({ "grid": ["X"], "contents": [ { "row": 0, "column": 0, "groups": ["B", "R"] } ] })"),
         "levels/L.json: parts[0].layers[0].contents[0]: a box reads only its first group; the others are never read"},
        {"direction of an upper layer's pipe contents",
         LevelWithLayer(
             R"({ "grid": ["P", "R"], "contents": [ { "row": 0, "column": 0, "direction": "down", "groups": ["B"] } ] },
                           { "grid": [".", "."], "contents": [ { "row": 0, "column": 0, "direction": "Up", "groups": ["R"] } ] })"),
         "levels/L.json: parts[0].layers[1].contents[0]: direction never read: a pipe faces the direction given in "
         "parts[0].layers[0]"},
        {"pipe facing off the board",
         LevelWithLayer(
             R"({ "grid": ["P R"], "contents": [ { "row": 0, "column": 0, "direction": "Left", "groups": [""] } ] })"),
         "levels/L.json: parts[0].layers[0].grid, row 0, column 0: pipe 'P' faces off the board and can never release"},
        {"a used type missing from the palette", LevelWithLayer(R"({ "grid": ["R B"] })", R"("palette": ["B"],)"),
         "levels/L.json: parts[0].palette: type code 'R' is used in the layers but not in the palette, so those cells "
         "never spawn"},
    };
    for (const WarningCase& c : cases) {
        SCOPED_TRACE(c.name);
        db = std::make_unique<AssetDatabase>();
        log.Clear();
        const AssetLoadReport report = Load(WithTypes({{"levels/L.json", c.level}}));
        // Prints the error lines on failure, since a level missing here means that a warning has
        // turned into an error.
        EXPECT_NE(db->FindLevel("L"), nullptr) << testing::PrintToString(Lines(LogLevel::Error));
        EXPECT_EQ(report.errors, 0);
        // Asks that the expected warning is among those logged; further warnings for the same
        // level are allowed.
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.expectedWarning))
            << "got:\n"
            << testing::PrintToString(Lines(LogLevel::Warning));
    }
}

// ---- Authoring conveniences ------------------------------------------------------------------

TEST_F(AssetLoaderTest, DirectionsMayBeNamedOrWrittenAsSteps) {
    // Names are read without regard to upper or lower case. A step is [x, y] with y upward, so Up
    // is (0, 1) although it points toward the earlier text rows.
    const std::vector<std::pair<std::string, Int2>> cases = {{R"("Up")", {0, 1}},    {R"("down")", {0, -1}},
                                                             {R"("LEFT")", {-1, 0}}, {R"("Right")", {1, 0}},
                                                             {"[0, 1]", {0, 1}},     {"[-1, 0]", {-1, 0}}};
    for (const auto& [direction, expected] : cases) {
        SCOPED_TRACE(direction);
        db = std::make_unique<AssetDatabase>();
        // The pipe stands in the middle of a 3 x 3 board, so whichever way it faces, its output
        // cell is on the board and can be reached.
        Load(WithTypes(
            {{"levels/L.json",
              LevelWithLayer(
                  R"({ "grid": [". . .", ". P .", ". . ."], "contents": [ { "row": 1, "column": 1, "direction": )" +
                  direction + R"(, "groups": ["R"] } ] })")}}));
        const GridLevelData* level = db->FindLevel("L");
        ASSERT_NE(level, nullptr);
        const auto* part = static_cast<const GridLevelPartData*>(level->LevelParts()[0]);
        // Index 4 is row 1, column 1: 1 * 3 + 1.
        EXPECT_EQ(part->LevelLayers()[0].pendingTypeSpawnData[4].direction, expected);
    }
}

// Codes are words separated by spaces, so a code may have several letters and a row may be padded
// to line up: "Au   X" is two cells, not four.
TEST_F(AssetLoaderTest, EmptyBoxesAndMultiLetterCodesAreWritable) {
    // The group [""] is a group with no characters in it. It counts as contents, so the box isn't
    // refused for lacking them, and the other characters keep the board playable.
    Load(WithTypes({{"entity_types/Gold.json", R"({ "type": "Gold", "code": "Au", "prefab": "Character_Gold" })"},
                    {"levels/L.json", LevelWithLayer(R"({ "grid": ["Au   X", "R  Au"],
                                                         "contents": [ { "row": 0, "column": 1, "groups": [""] } ] })")}}));
    const GridLevelData* level = db->FindLevel("L");
    ASSERT_NE(level, nullptr) << testing::PrintToString(Lines(LogLevel::Error));
    const auto* part = static_cast<const GridLevelPartData*>(level->LevelParts()[0]);
    const GridEntityType* gold = db->FindEntityType("Gold");
    EXPECT_EQ(part->LevelLayers()[0].typeSpawnData,
              (std::vector<const GridEntityType*>{gold, db->FindEntityType("Box"), db->FindEntityType("Red"), gold}));
    const auto records = part->InitialEntitySpawnData();
    // Only a box's record has this optional set, so the search finds the box without relying on
    // its place in the list.
    const auto box =
        std::find_if(records.begin(), records.end(), [](const auto& r) { return r.stackEntityTypes.has_value(); });
    ASSERT_NE(box, records.end());
    // Present but empty is not the same as absent: the optional is set, and the list inside it has
    // no entries.
    EXPECT_TRUE(box->stackEntityTypes->empty()) << "an empty box bursts into an empty cell";
}

// Loads the same files twice into one database. The first copy stays, each repeated file is an
// error, and nothing from the second load is counted.
TEST_F(AssetLoaderTest, AnAssetNameIsLoadedOnlyOnce) {
    Load(WithTypes({}));
    // Leaves only the second load's lines to be searched.
    log.Clear();
    const AssetLoadReport again = Load(WithTypes({}));
    EXPECT_EQ(again.loaded, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "levels/Good.json: an asset named 'Good' is already loaded from levels/Good.json"));
}

// Levels are parsed several at a time; what they log must still read file by file, in file order,
// and each broken level be named, whichever finished first.
TEST_F(AssetLoaderTest, ManyLevelsLoadTogetherAndReportFileByFileInOrder) {
    // Sixty levels of four kinds, fifteen of each: thirty load and thirty are refused, mixed
    // together so that good and bad ones finish side by side.
    constexpr int kLevels = 60;
    Files files = WithTypes({});
    std::vector<std::string> expected;
    std::vector<std::string> skipped;
    std::string list;
    for (int i = 0; i < kLevels; ++i) {
        // Padded to two digits so that sorting by path gives the same order as i. Without the
        // padding L10 would sort before L2 and the expected list would be in the wrong order.
        const std::string name = fmt::format("L{:02}", i);
        const std::string file = "levels/" + name + ".json";
        list += fmt::format("{}\"{}\"", i ? ", " : "", name);
        switch (i % 4) {
            case 0:  // a good level, with a large board so the parse takes a while
                // Doubled braces are how fmt writes a single one. Both boards, 3 x 3 and 9 x 1,
                // hold nine characters, which the check near the end of the test relies on.
                files[file] = fmt::format(R"({{ "seed": {}, "parts": [ {{ "layers": [ {{ "grid": [{}] }} ] }} ] }})", i,
                                          i % 8 ? R"("R B G", "G B R", "B R G")" : R"("R B G R B G R B G")");
                break;
            case 1:  // an unknown code (an error) and a misspelt field (a warning) in one file
                files[file] = R"({ "sead": 1, "parts": [ { "layers": [ { "grid": ["R Q"] } ] } ] })";
                // The expected lines carry E for an error and W for a warning. Within this file
                // the unknown code comes first and the misspelt field second, although the field
                // stands earlier in the text.
                expected.push_back("E " + file + ": parts[0].layers[0].grid, row 0, column 1: unknown type code 'Q'");
                expected.push_back("W " + file + ": sead: unknown field, ignored");
                skipped.push_back(file);
                break;
            case 2:  // plays, with a warning
                // Two extra fields but one expected warning: "tier" is accepted without a word,
                // while "colour" is not known.
                files[file] = fmt::format(
                    R"({{ "seed": {}, "tier": "x", "colour": 1, "parts": [ {{ "layers": [ {{ "grid": ["R B G"] }} ] }} ] }})",
                    i);
                expected.push_back("W " + file + ": colour: unknown field, ignored");
                break;
            default:  // not JSON at all
                files[file] = "{ \"parts\": [ ";
                // Stops at "bad JSON" because what follows is the parser's own text; the logged
                // lines are cut at the same place before comparing.
                expected.push_back("E " + file + ": bad JSON");
                skipped.push_back(file);
                break;
        }
    }
    // Lists all sixty levels, so the container has to leave out the thirty that don't load.
    files["containers/main.json"] = "{ \"levels\": [" + list + "] }";

    // Takes the database as a parameter so that the same files can be loaded a second time into
    // another one. Each run builds its own source.
    auto load = [&](AssetDatabase& database) {
        MemoryAssetSource source;
        for (const auto& [path, text] : files) source.Add(path, text);
        return AssetLoader::LoadAll(source, database);
    };
    const AssetLoadReport report = load(*db);

    std::vector<std::string> levelLines;
    for (const auto& line : log.Lines()) {
        // Keeps lines that begin with "levels/", which leaves out the container's complaints and
        // the closing summary.
        if (line.text.rfind("levels/", 0) != 0) continue;
        std::string text = line.text;
        // ": bad JSON" is ten characters long, so the line is cut right after it.
        if (const size_t json = text.find(": bad JSON"); json != std::string::npos) text.resize(json + 10);
        levelLines.push_back((line.level == LogLevel::Error ? "E " : "W ") + text);
    }
    EXPECT_EQ(levelLines, expected);
    EXPECT_EQ(report.skippedFiles, skipped);
    // There are 68 files: six entity types, the good level, sixty numbered levels and the
    // container. With thirty skipped, 38 are loaded.
    EXPECT_EQ(report.loaded, static_cast<int>(files.size() - skipped.size()));

    const LevelDataContainer* main = db->FindContainer("main");
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->levels.size(), static_cast<size_t>(kLevels / 2)) << "the levels that loaded, in the list's order";
    for (size_t k = 0; k < main->levels.size(); ++k) {
        // Kinds 0 and 2 of each four load, which are the even numbers, so entry k of the container
        // is level 2k: entry 5 must be L10 with seed 10.
        const int i = static_cast<int>(k) * 2;
        const auto* level = dynamic_cast<const GridLevelData*>(main->levels[k]);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->Name(), fmt::format("L{:02}", i));
        EXPECT_EQ(level->seed, i);
        ASSERT_EQ(level->LevelParts().size(), 1u);
        const auto* part = dynamic_cast<const GridLevelPartData*>(level->LevelParts()[0]);
        ASSERT_NE(part, nullptr) << "its inline part is kept with it";
        // Nine characters for the full boards and three for the "R B G" row.
        EXPECT_EQ(part->InitialEntitySpawnData().size(), i % 4 == 0 ? 9u : 3u) << level->Name();
    }

    // A copy, because the next line empties the log it is taken from.
    const std::vector<engine::LogLine> first = log.Lines();
    log.Clear();
    AssetDatabase again;
    // Loads everything again to show that the log doesn't depend on which level happened to finish
    // first.
    load(again);
    ASSERT_EQ(log.Lines().size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(log.Lines()[i].text, first[i].text) << "line " << i;
}

// ---- Levels read when first asked for ---------------------------------------------------------

AssetLoadReport LoadListingLevels(const std::string& folder, AssetDatabase& database) {
    // The source is shared, not a local object, because the levels are read through it after this
    // call has returned.
    return AssetLoader::LoadReadingLevelsWhenAsked(std::make_shared<FileAssetSource>(folder), database);
}

// Loads one folder both ways and compares the results level by level. LevelDatas() shows the
// listed levels without reading them, while GetLevelData(i) reads the one asked for.
TEST_F(AssetLoaderTest, ListedLevelsAreReadWhenFirstAskedForAndMatchTheLevelsReadAtStart) {
    const std::string folder = std::string(SP_TEST_DATA_DIR) + "/level_assets";
    AssetDatabase full;
    ASSERT_TRUE(AssetLoader::LoadFolder(folder, full).Clean());
    const AssetLoadReport report = LoadListingLevels(folder, *db);
    EXPECT_TRUE(report.Clean());
    // Covers both loads, since the capture is shared by the two databases.
    EXPECT_TRUE(log.Lines().empty());

    const LevelDataContainer* main = db->FindContainer("main");
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->Count(), full.FindContainer("main")->Count()) << "the same list, in the same order";
    // A listed level already has its name, which comes from its file's path, but nothing of its
    // contents yet.
    for (const LevelData* level : main->LevelDatas()) EXPECT_TRUE(level->IsPending()) << level->Name();

    const LevelData* first = main->GetLevelData(0);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->IsPending());
    // Has to be checked before the loop below, which asks for each level in turn and so leaves
    // none pending.
    EXPECT_TRUE(main->LevelDatas()[1]->IsPending()) << "only the level asked for is read";
    EXPECT_EQ(main->GetLevelData(2), first) << "one file is still one asset";
    // Reading fills in the listed object and doesn't replace it, so the container and the database
    // still agree on one address.
    EXPECT_EQ(db->FindLevel("First"), first);

    for (int i = 0; i < main->Count(); ++i) {
        const LevelData* listed = main->GetLevelData(i);
        const LevelData* read = full.FindContainer("main")->GetLevelData(i);
        ASSERT_TRUE(listed && read);
        EXPECT_EQ(listed->Name(), read->Name());
        EXPECT_EQ(listed->Seed(), read->Seed());
        EXPECT_EQ(listed->IsHardLevel(), read->IsHardLevel());
        EXPECT_EQ(listed->RandomizeOnLoad(), read->RandomizeOnLoad());
        ASSERT_EQ(listed->LevelParts().size(), read->LevelParts().size()) << listed->Name();
        for (size_t k = 0; k < listed->LevelParts().size(); ++k) {
            const auto* a = dynamic_cast<const GridLevelPartData*>(listed->LevelParts()[k]);
            const auto* b = dynamic_cast<const GridLevelPartData*>(read->LevelParts()[k]);
            ASSERT_TRUE(a && b);
            // The two databases own separate objects, so sizes and record counts are compared
            // here, not addresses.
            EXPECT_EQ(a->Width(), b->Width());
            EXPECT_EQ(a->Height(), b->Height());
            EXPECT_EQ(a->InitialEntitySpawnData().size(), b->InitialEntitySpawnData().size());
        }
    }
    // Second was read late, yet its part must be the one this database loaded at the start.
    EXPECT_EQ(db->FindLevel("Second")->LevelParts()[0], db->FindLevelPart("SharedCorner"))
        << "a part file of its own is shared as when read at start";
    EXPECT_TRUE(log.Lines().empty());
}

// When levels are only listed, a fault inside a level file can't be seen until somebody asks for
// that level. Asking then logs the error and gives null, so callers must be ready for null from an
// index that is in range.
TEST_F(AssetLoaderTest, AListedLevelWithErrorsIsReportedWhenReadAndIsNotPlayable) {
    LoadListingLevels(std::string(SP_TEST_DATA_DIR) + "/level_assets_with_errors", *db);
    EXPECT_FALSE(HasLineContaining(LogLevel::Error, "levels/BrokenJson.json")) << "not read yet";
    // A missing file can be told without opening anything, so this is reported at once and the
    // entry dropped.
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "containers/main.json: levels[3]: no level file levels/Missing.json; entry left out"));

    const LevelDataContainer* main = db->FindContainer("main");
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->Count(), 4) << "every level file listed stays, whatever it holds";
    struct Case {
        // The index into the container as kept. With Missing gone, the second Good moves from
        // place 4 in the file's list to place 3 here.
        int index;
        const char* name;
        const char* error;  // empty: the level reads
    } cases[] = {
        {0, "Good", ""},
        {1, "BrokenJson", "levels/BrokenJson.json: bad JSON: "},
        {2, "UnknownCode", "levels/UnknownCode.json: parts[0].layers[0].grid, row 0, column 1: unknown type code 'Q'"},
        {3, "Good", ""},
    };
    for (const Case& c : cases) {
        log.Clear();
        // The name is there before the first read, and it holds for broken levels too.
        EXPECT_EQ(main->LevelDatas()[static_cast<size_t>(c.index)]->Name(), c.name);
        const LevelData* level = main->GetLevelData(c.index);
        if (*c.error == '\0') {
            EXPECT_NE(level, nullptr) << c.name;
            EXPECT_EQ(Lines(LogLevel::Error).size(), 0u) << c.name;
            // A level that reads is done here; the checks below are for those that fail.
            continue;
        }
        EXPECT_EQ(level, nullptr) << c.name;
        EXPECT_TRUE(HasLineContaining(LogLevel::Error, c.error)) << c.name;
        EXPECT_EQ(db->FindLevel(c.name), nullptr) << c.name;
        // Trying again gives the same answer: a level that failed once doesn't become readable.
        EXPECT_FALSE(main->LevelDatas()[static_cast<size_t>(c.index)]->Read());
    }
    // Level 1 has failed by now, so asking once more must give null again without adding to the
    // emptied log.
    log.Clear();
    EXPECT_EQ(main->GetLevelData(1), nullptr);
    EXPECT_TRUE(log.Lines().empty()) << "a file is read once: its errors are not logged again";
}

// A level's tutorial prefab is checked against the known prefabs. For a listed level that can't
// happen until it is read, so the answer comes with the read and makes the level unavailable.
TEST_F(AssetLoaderTest, AListedLevelNamingAnUnknownTutorialPrefabIsReportedWhenRead) {
    Files files = WithTypes({});
    files["levels/Taught.json"] =
        R"({ "parts": [ { "tutorialPrefab": "Arrow", "layers": [ { "grid": ["R B"] } ] } ] })";
    files["containers/main.json"] = R"({ "levels": ["Good", "Taught"] })";
    // Built by hand and shared, as the fixture's Load would destroy its source before the levels
    // are read.
    auto source = std::make_shared<MemoryAssetSource>();
    for (const auto& [path, text] : files) source->Add(path, text);
    AssetLoader::LoadReadingLevelsWhenAsked(source, *db);
    // Knows no prefab at all, so any tutorial prefab a level names must be reported.
    const AssetDatabase::PrefabResolver known = [](std::string_view) -> const engine::Prefab* { return nullptr; };
    // The call has to come before the reads below: it is the one place in this test where the
    // database is told which prefabs exist, and the later read of Taught is judged by it.
    EXPECT_TRUE(db->CheckTutorialPrefabs(known).empty()) << "listed levels are checked when they are read";

    const LevelDataContainer* main = db->FindContainer("main");
    ASSERT_NE(main, nullptr);
    // Good names no tutorial prefab, so a resolver that knows nothing doesn't stop it.
    EXPECT_NE(main->GetLevelData(0), nullptr);
    EXPECT_EQ(main->GetLevelData(1), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "levels/Taught.json: parts[0].tutorialPrefab: no prefab named 'Arrow'"));
}

// ---- The game's own assets -------------------------------------------------------------------

TEST_F(AssetLoaderTest, TheShippedAssetsLoadCleanly) {
    const AssetLoadReport report = AssetLoader::LoadFolder(SP_ASSETS_DIR, *db);
    EXPECT_EQ(report.errors, 0) << testing::PrintToString(Lines(LogLevel::Error));
    // Shipped data must be free of warnings as well, so a misspelt or unused field fails the test.
    EXPECT_EQ(report.warnings, 0) << testing::PrintToString(Lines(LogLevel::Warning));

    ASSERT_NE(db->FindGameSettings(), nullptr);
    ASSERT_NE(db->FindNotificationSettings(), nullptr);
    EXPECT_FALSE(db->FindNotificationSettings()->NotificationTexts().empty());
    const int subdivisions = db->FindGameSettings()->pathSmoothingParameters.Subdivisions;
    // The same bounds, 2 to 10, that the loader uses when it refuses a value.
    EXPECT_GE(subdivisions, 2);
    EXPECT_LE(subdivisions, 10);

    // Collects type strings, not asset names, and a set counts two assets of the same type once.
    std::set<std::string> kinds;
    for (const GridEntityType* type : db->EntityTypes()) {
        kinds.insert(type->Type());
        EXPECT_FALSE(type->PrefabName().empty()) << type->Name();
    }
    for (const char* kind : {"Box", "Pipe", "Wall"}) EXPECT_TRUE(kinds.count(kind)) << kind;
    EXPECT_GE(kinds.size(), 11u) << "eight character colours plus box, pipe and wall";

    for (const char* name : {"main", "procedural", "pool"}) {
        const LevelDataContainer* container = db->FindContainer(name);
        // Stops the test at once, because the container is used on the next lines.
        ASSERT_NE(container, nullptr) << name;
        EXPECT_GE(container->Count(), 1) << name;
        // The folder was loaded in full, so the parts of each level are already there to be
        // walked.
        for (const LevelData* level : container->LevelDatas()) {
            ASSERT_NE(level, nullptr);
            EXPECT_FALSE(level->LevelParts().empty()) << level->Name();
            for (const LevelPartData* part : level->LevelParts()) {
                const auto* grid = dynamic_cast<const GridLevelPartData*>(part);
                ASSERT_NE(grid, nullptr);
                const auto records = grid->InitialEntitySpawnData();
                // Every character colour on a board must come in threes to be clearable: count
                // characters on the board and inside boxes and pipes by their type string.
                std::map<std::string, int> counts;
                // A box or pipe is counted by what it holds and not as a thing itself, so it has
                // to be tested before the plain case. An empty one adds nothing.
                for (const auto& record : records) {
                    if (record.stackEntityTypes) {
                        for (const auto* t : *record.stackEntityTypes) ++counts[t->Type()];
                    } else if (record.pipeContent) {
                        // Groups are added up across the whole pipe; a single group needn't be a
                        // multiple of three.
                        for (const auto& group : *record.pipeContent)
                            for (const auto* t : group.entityTypes) ++counts[t->Type()];
                    } else if (record.type->Type() != "Wall") {
                        ++counts[record.type->Type()];
                    }
                }
                // The total for each part must divide by three: two reds on the board and one in a
                // box pass, a fourth leaves a remainder of 1 and fails. The sum is per part, so a
                // surplus in one can't be made up in another.
                for (const auto& [type, count] : counts) EXPECT_EQ(count % 3, 0) << part->Name() << " " << type;
            }
        }
    }
}

// A file source finds a file where the system's path join puts it, whatever the root looks like.
TEST(FileAssetSourceTest, PathOfJoinsTheRootAndTheFileAsAPathJoinDoes) {
    // The roots differ in how they end, since a separator must be added to "assets" but not to
    // "assets/", and an empty root must add nothing in front.
    const std::vector<std::string> roots = {"assets", "assets/", "/srv/game/assets", "/", "", "./a b/c"};
    // By the rules of a path join an absolute name such as "/etc/x.json" replaces the root, and an
    // empty name leaves the root with a separator at its end.
    const std::vector<std::string> files = {"levels/Level1.json", "ui/play.json", "prefabs.json", "/etc/x.json", ""};
    for (const std::string& root : roots)
        for (const std::string& file : files)
            EXPECT_EQ(FileAssetSource(root).PathOf(file), (std::filesystem::path(root) / file).string())
                << "root '" << root << "', file '" << file << "'";
}

}  // namespace asset_loader_test
