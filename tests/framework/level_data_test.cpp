/*
 * Checks the level and settings data by themselves, with no scene or frame loop: container
 * lookups, part lists, seeds and random draws first, then how a grid part becomes spawn records,
 * and last the initial values and small rules of the settings. The record tests share one pattern:
 * Types supplies entity types, Layer turns them into cells, contents are attached to
 * pendingTypeSpawnData, and InitialEntitySpawnData builds the list. A cell and its contents are
 * linked only by having the same index. The part's palette, gridEntityTypeArray, decides which
 * cells give a record at all.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/services/Paths.h"
#include "framework/data/GameSettings.h"
#include "framework/data/GridEntitySpawnData.h"
#include "framework/data/GridLevelData.h"
#include "framework/data/GridLevelPartData.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/data/LevelDataRandomizer.h"
#include "framework/data/NotificationSettings.h"

namespace level_data_test {

using engine::Int2;
using engine::LogCapture;
using engine::LogLevel;
using namespace _LMR;

class LevelDataTest : public ::testing::Test {
protected:
    // Some tests seed the global random generator or set the product name, both shared by the
    // whole process, so the state is reset before and after each test.
    void SetUp() override { engine::ResetProcessState(); }
    void TearDown() override { engine::ResetProcessState(); }
};

// ---- Levels and containers -------------------------------------------------------------------

TEST_F(LevelDataTest, ContainerLookupsStayInsideTheList) {
    GridLevelData first("First"), second("Second"), elsewhere("Elsewhere");
    LevelDataContainer container("main");
    // The same level sits at index 0 and 2, so a search by pointer has two possible answers, while
    // Count still counts both.
    container.levels = {&first, &second, &first};
    LevelDataContainer other("procedural");
    other.levels = {&elsewhere};

    EXPECT_EQ(container.Count(), 3);
    EXPECT_EQ(container.GetLevelData(0), &first);
    EXPECT_EQ(container.GetLevelData(1), &second);
    EXPECT_EQ(container.GetLevelData(-1), nullptr);
    // Count is one past the last valid index. Lookups outside the list give null, and searches
    // without a match give -1.
    EXPECT_EQ(container.GetLevelData(container.Count()), nullptr);
    EXPECT_EQ(container.GetIndex(&first), 0) << "first occurrence of a level listed twice";
    EXPECT_EQ(container.GetIndex(&second), 1);
    EXPECT_EQ(container.GetIndex(&elsewhere), -1) << "a level of another container";
    EXPECT_EQ(container.GetIndex(nullptr), -1);
    EXPECT_EQ(container.GetLastIndex(), 2);
    ASSERT_EQ(container.LevelDatas().size(), 3u);
    EXPECT_EQ(container.LevelDatas()[2], &first);

    LevelDataContainer empty("empty");
    EXPECT_EQ(empty.Count(), 0);
    // The last index is Count minus one, so an empty container gives -1, and callers have to
    // expect that.
    EXPECT_EQ(empty.GetLastIndex(), -1);
    EXPECT_EQ(empty.GetLevelData(0), nullptr);
}

TEST_F(LevelDataTest, AppendLevelPartsKeepsOrder) {
    GridLevelPartData a("a"), b("b"), c("c");
    GridLevelData level("Level");
    level.levelParts = {&a};

    level.AppendLevelParts({});
    ASSERT_EQ(level.LevelParts().size(), 1u) << "appending nothing leaves the parts unchanged";

    std::vector<const LevelPartData*> more{&b, &c};
    level.AppendLevelParts(more);
    EXPECT_EQ(level.levelParts, (std::vector<const LevelPartData*>{&a, &b, &c}));

    // Appending the level's own list must not read from storage that is being grown.
    level.AppendLevelParts(level.LevelParts());
    // Six entries and no more: the copy covers the three parts present when the call began,
    // although the list grows meanwhile.
    EXPECT_EQ(level.levelParts, (std::vector<const LevelPartData*>{&a, &b, &c, &a, &b, &c}));
}

TEST_F(LevelDataTest, InitializeOfAPlainLevelChangesNothing) {
    GridLevelPartData part("p");
    GridLevelData level("Level");
    level.seed = 42;
    level.levelParts = {&part};
    // Initialize can be called on read-only data; for a plain level it leaves the seed and the
    // parts as they were.
    const LevelData& readOnly = level;
    readOnly.Initialize();
    EXPECT_EQ(level.Seed(), 42);
    EXPECT_EQ(level.LevelParts().size(), 1u);
}

// Takes the expected value first, then rewinds the generator to the same seed, so RandomizeSeed
// has to make the same single draw with the same bounds.
TEST_F(LevelDataTest, RandomizeSeedDrawsFromTheGlobalGeneratorOverTheWholeIntRange) {
    engine::Random::InitState(99);
    const int expected = engine::Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    engine::Random::InitState(99);
    GridLevelData level("Level");
    level.RandomizeSeed();
    EXPECT_EQ(level.Seed(), expected);

    bool sawNegative = false, sawPositive = false;
    // The generator was seeded above, so these 64 draws are the same in each run and the check
    // cannot fail by chance.
    for (int i = 0; i < 64; ++i) {
        level.RandomizeSeed();
        sawNegative |= level.Seed() < 0;
        sawPositive |= level.Seed() > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive) << "seeds come from the full signed range";
}

TEST_F(LevelDataTest, RandomizeForwardsToTheRandomizerWhichDrawsOneCount) {
    LevelDataRandomizer randomizer("Default");
    randomizer.minObjectCount = 3;
    randomizer.maxObjectCount = 9;
    GridLevelData level("Level");
    level.seed = 5;
    level.levelDataRandomizer = &randomizer;

    // Records the first two draws after seed 7 and rewinds. If Randomize takes exactly one, the
    // next draw in 100 to 200 equals secondDraw; with none or two the sequence would be out of
    // step.
    engine::Random::InitState(7);
    const int firstDraw = engine::Random::Range(3, 9);
    const int secondDraw = engine::Random::Range(100, 200);
    engine::Random::InitState(7);
    level.Randomize(false);
    EXPECT_EQ(engine::Random::Range(100, 200), secondDraw) << "exactly one draw was taken";
    EXPECT_EQ(level.Seed(), 5) << "the draw is applied to nothing";

    engine::Random::InitState(7);
    // Called directly, the randomizer returns the count it drew, which Randomize on the level does
    // not pass on.
    EXPECT_EQ(randomizer.Randomize(level), firstDraw);
    EXPECT_GE(firstDraw, 3);
    EXPECT_LT(firstDraw, 9);
}

TEST_F(LevelDataTest, RandomizeWithoutARandomizerIsReportedNotACrash) {
    LogCapture log;
    GridLevelData level("Level7");
    // levelDataRandomizer was never set. The call logs an error with the level's name and returns.
    level.Randomize(true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Level 'Level7' has no LevelDataRandomizer to randomize with"));
}

TEST_F(LevelDataTest, GetRandomRangeScalesTheNextDouble) {
    // Two generators with the same seed give the same numbers, so twin reveals the value that
    // GetRandomRange is about to use.
    engine::SystemRandom twin(11);
    engine::SystemRandom random(11);
    for (int i = 0; i < 5; ++i) {
        const double r = twin.NextDouble();
        // The result is min + (max - min) * r: for -2 to 6 and r = 0.25 that is -2 + 8 * 0.25 = 0.
        EXPECT_DOUBLE_EQ(LevelDataRandomizer::GetRandomRange(random, -2.0, 6.0), -2.0 + 8.0 * r);
    }
    // With equal bounds the width is 0, so the result is 4 whatever number is drawn.
    EXPECT_DOUBLE_EQ(LevelDataRandomizer::GetRandomRange(random, 4.0, 4.0), 4.0);
}

// ---- Part data: records in spawn order ---------------------------------------------------------

// A tiny palette of hand-made types; boxes and pipes need a template to count as such.
struct Types {
    Types() {
        for (GridEntityType* t : {&a, &b, &c, &d}) t->prefabName = "Character";
        box.prefabName = "Box";
        box.templateKind = TemplateKind::Box;
        pipe.prefabName = "Pipe";
        pipe.templateKind = TemplateKind::Pipe;
        // Has the Box kind but, unlike box, no prefabName, and so does not count as a box.
        boxWithoutTemplate.templateKind = TemplateKind::Box;
    }
    // Parts and records point at these members, so a Types object has to outlive every part and
    // record list made from it.
    GridEntityType a{"A"}, b{"B"}, c{"C"}, d{"D"}, box{"Box"}, pipe{"Pipe"}, boxWithoutTemplate{"Hollow"};
};

using Group = GridLevelPartLayer::Group;
using Groups = GridLevelPartLayer::Groups;

// One layer of a part from its types in reading order, with empty contents everywhere.
GridLevelPartLayer Layer(std::vector<const GridEntityType*> types) {
    GridLevelPartLayer layer;
    // Sized before the next line moves types away; after the move its size could no longer be
    // relied on.
    layer.pendingTypeSpawnData.assign(types.size(), Groups{});
    layer.typeSpawnData = std::move(types);
    return layer;
}

// One record as it should appear in the list; the position in the expected list is checked too.
struct Expected {
    const GridEntityType* type;
    Int2 position;
    int layer;
};

void ExpectRecords(const std::vector<GridEntitySpawnData>& records, const std::vector<Expected>& expected) {
    // Leaves this helper when the sizes differ, which keeps expected[i] below inside its list. The
    // calling test itself goes on.
    ASSERT_EQ(records.size(), expected.size());
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "record " << i);
        EXPECT_EQ(records[i].type, expected[i].type);
        // Reads the type through the base class, as code that knows only EntitySpawnData would.
        EXPECT_EQ(static_cast<const EntitySpawnData&>(records[i]).type, expected[i].type)
            << "base type is the same asset";
        EXPECT_EQ(records[i].position, expected[i].position);
        EXPECT_EQ(records[i].layer, expected[i].layer);
        // The flag is for entities released by another one; records read from the part itself
        // never carry it.
        EXPECT_FALSE(records[i].fromOtherEntity);
    }
}

// Cells are stored in reading order with the top row first, but grid row 0 is the bottom text row,
// so y = height - 1 - index / width. In the 2x2 case A has index 0 and lands on y = 1, while C has
// index 2 and lands on y = 0. The list therefore reads C, D, A, B.
TEST_F(LevelDataTest, RecordsComeOutByGridRowFromTheFrontThenColumnThenLayer) {
    Types t;
    struct Case {
        const char* name;
        int width, height;
        std::vector<GridLevelPartLayer> layers;
        std::vector<const GridEntityType*> palette;
        std::vector<Expected> expected;
    };
    // A record is made for each palette entry that equals the cell's type, so a palette naming A
    // twice lists the same cell twice. A null palette entry does not match an empty cell, although
    // both are null. In the last case B and D share cell (0, 1), and the lower layer comes first.
    const std::vector<Case> cases = {
        {"1x1 with two layers of A",
         1,
         1,
         {Layer({&t.a}), Layer({&t.a})},
         {&t.a},
         {{&t.a, {0, 0}, 0}, {&t.a, {0, 0}, 1}}},
        {"2x2 reading A B C D",
         2,
         2,
         {Layer({&t.a, &t.b, &t.c, &t.d})},
         {&t.a, &t.b, &t.c, &t.d},
         {{&t.c, {0, 0}, 0}, {&t.d, {1, 0}, 0}, {&t.a, {0, 1}, 0}, {&t.b, {1, 1}, 0}}},
        {"palette listing A twice",
         2,
         1,
         {Layer({&t.a, &t.b})},
         {&t.a, &t.b, &t.a},
         {{&t.a, {0, 0}, 0}, {&t.a, {0, 0}, 0}, {&t.b, {1, 0}, 0}}},
        {"types outside the palette are skipped", 2, 1, {Layer({&t.a, &t.b})}, {&t.b}, {{&t.b, {1, 0}, 0}}},
        {"empty palette entries and empty cells match nothing",
         3,
         1,
         {Layer({nullptr, &t.c, nullptr})},
         {nullptr, &t.c},
         {{&t.c, {1, 0}, 0}}},
        {"3 rows, gaps on layer 1",
         1,
         3,
         {Layer({&t.a, &t.b, &t.c}), Layer({nullptr, &t.d, nullptr})},
         {&t.a, &t.b, &t.c, &t.d},
         {{&t.c, {0, 0}, 0}, {&t.b, {0, 1}, 0}, {&t.d, {0, 1}, 1}, {&t.a, {0, 2}, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridLevelPartData part("part");
        part.width = c.width;
        part.height = c.height;
        part.levelLayers = c.layers;
        part.gridEntityTypeArray = c.palette;
        ExpectRecords(part.InitialEntitySpawnData(), c.expected);
    }
}

TEST_F(LevelDataTest, PlainRecordsCarryNoContents) {
    Types t;
    GridLevelPartData part("part");
    part.width = 1;
    part.height = 1;
    part.levelLayers = {Layer({&t.a})};
    part.levelLayers[0].pendingTypeSpawnData[0] = Groups(Group({&t.b}));  // never read for a character
    part.gridEntityTypeArray = {&t.a};
    const auto records = part.InitialEntitySpawnData();
    ASSERT_EQ(records.size(), 1u);
    // The optional itself is empty, which marks an entity that holds nothing by nature. A box
    // without contents has a list that is present but empty.
    EXPECT_FALSE(records[0].stackEntityTypes.has_value());
    EXPECT_FALSE(records[0].pipeContent.has_value());
    EXPECT_EQ(records[0].pipeOrientation, Int2(0, 0));
}

// The box stands on layer 1, yet its contents come from the same cell index on layer 0, and only
// from the first group there.
TEST_F(LevelDataTest, ABoxOnLayerOneTakesLayerZerosFirstGroup) {
    Types t;
    GridLevelPartData part("part");
    part.width = 2;
    part.height = 1;
    part.levelLayers = {Layer({&t.a, nullptr}), Layer({nullptr, &t.box})};
    // Index 1 is the box's cell. Layer 0 has no type there, but its contents are read all the
    // same; the second group, D, is ignored.
    part.levelLayers[0].pendingTypeSpawnData[1].groups = {Group({&t.a, &t.b, &t.c}), Group({&t.d})};
    part.levelLayers[1].pendingTypeSpawnData[1] = Groups(Group({&t.d, &t.d}));  // not where a box looks
    part.gridEntityTypeArray = {&t.a, &t.box};

    const auto records = part.InitialEntitySpawnData();
    ASSERT_EQ(records.size(), 2u);
    const GridEntitySpawnData& box = records[1];
    EXPECT_EQ(box.type, &t.box);
    EXPECT_EQ(box.position, Int2(1, 0));
    EXPECT_EQ(box.layer, 1);
    ASSERT_TRUE(box.stackEntityTypes.has_value());
    EXPECT_EQ(*box.stackEntityTypes, (std::vector<const GridEntityType*>{&t.a, &t.b, &t.c}));
    EXPECT_FALSE(box.pipeContent.has_value());
}

// A pipe collects the groups of its cell from all layers, lowest layer first: two from layer 0 and
// one from layer 1 make three. Groups stay separate and are not merged into one list.
TEST_F(LevelDataTest, APipeReleasesTheGroupsOfEveryLayerAndFacesLayerZerosDirection) {
    Types t;
    GridLevelPartData part("part");
    part.width = 1;
    part.height = 2;
    // Layer 1 has no type in the pipe's cell, and its group is still added to the pipe.
    part.levelLayers = {Layer({&t.pipe, nullptr}), Layer({nullptr, nullptr})};
    Groups& base = part.levelLayers[0].pendingTypeSpawnData[0];
    base.groups = {Group({&t.a, &t.a}), Group({&t.b})};
    base.direction = {0, -1};
    part.levelLayers[1].pendingTypeSpawnData[0] = Groups(Group({&t.c}));
    part.levelLayers[1].pendingTypeSpawnData[0].direction = {1, 0};  // only layer 0's direction counts
    part.gridEntityTypeArray = {&t.pipe};

    const auto records = part.InitialEntitySpawnData();
    ASSERT_EQ(records.size(), 1u);
    const GridEntitySpawnData& pipe = records[0];
    EXPECT_EQ(pipe.position, Int2(0, 1)) << "text row 0 of a 2-high part is grid row 1";
    ASSERT_TRUE(pipe.pipeContent.has_value());
    ASSERT_EQ(pipe.pipeContent->size(), 3u);
    EXPECT_EQ((*pipe.pipeContent)[0], Group({&t.a, &t.a}));
    EXPECT_EQ((*pipe.pipeContent)[1], Group({&t.b}));
    EXPECT_EQ((*pipe.pipeContent)[2], Group({&t.c}));
    EXPECT_EQ(pipe.pipeOrientation, Int2(0, -1));
    EXPECT_FALSE(pipe.stackEntityTypes.has_value());
}

TEST_F(LevelDataTest, EveryCallBuildsNewRecordsAndLists) {
    Types t;
    GridLevelPartData part("part");
    part.width = 1;
    part.height = 1;
    part.levelLayers = {Layer({&t.box})};
    part.levelLayers[0].pendingTypeSpawnData[0] = Groups(Group({&t.a}));
    part.gridEntityTypeArray = {&t.box};

    auto first = part.InitialEntitySpawnData();
    // Changes the returned list on purpose. If records shared their lists with the part or with
    // each other, the second call would show B as well.
    first[0].stackEntityTypes->push_back(&t.b);
    const auto second = part.InitialEntitySpawnData();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(*second[0].stackEntityTypes, (std::vector<const GridEntityType*>{&t.a}));
    EXPECT_EQ(part.levelLayers[0].pendingTypeSpawnData[0].groups[0].entityTypes.size(), 1u) << "the asset is untouched";
}

// A missing template does not keep a type out of the list: matching goes by the palette, and the
// template only decides whether contents are attached.
TEST_F(LevelDataTest, ATypeWithoutTemplateIsListedAsAPlainRecord) {
    Types t;
    GridLevelPartData part("part");
    part.width = 1;
    part.height = 1;
    part.levelLayers = {Layer({&t.boxWithoutTemplate})};
    part.gridEntityTypeArray = {&t.boxWithoutTemplate};
    const auto records = part.InitialEntitySpawnData();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FALSE(records[0].stackEntityTypes.has_value()) << "no template, so not treated as a box";
}

TEST_F(LevelDataTest, AnEmptyPaletteIsAnErrorAndSpawnsNothing) {
    Types t;
    LogCapture log;
    GridLevelPartData part("part");
    part.width = 1;
    part.height = 1;
    // The cell does hold a type, so the empty result comes from the palette that was never filled.
    part.levelLayers = {Layer({&t.a})};
    EXPECT_TRUE(part.InitialEntitySpawnData().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No GridEntityType set as parameter!"));
}

// A 2x2 part needs four cells, but the list has three types and no contents. The missing fourth
// cell counts as empty, and missing contents become empty lists instead of a read past the end.
TEST_F(LevelDataTest, ShortListsBuiltInCodeNeverReadPastTheirEnd) {
    Types t;
    LogCapture log;
    GridLevelPartData part("Hand-made");
    part.width = 2;
    part.height = 2;
    GridLevelPartLayer layer;
    layer.typeSpawnData = {&t.box, &t.pipe, &t.a};  // one entry short, and no contents at all
    part.levelLayers = {layer};
    part.gridEntityTypeArray = {&t.a, &t.box, &t.pipe};

    const auto records = part.InitialEntitySpawnData();
    ASSERT_EQ(records.size(), 3u);
    // Index 2 is in the bottom text row, so A at (0, 0) comes first; box and pipe, index 0 and 1,
    // follow on grid row 1.
    EXPECT_EQ(records[0].type, &t.a);
    EXPECT_EQ(records[1].type, &t.box);
    ASSERT_TRUE(records[1].stackEntityTypes.has_value());
    EXPECT_TRUE(records[1].stackEntityTypes->empty()) << "a box without contents bursts into nothing";
    // An empty box is logged as an error with its grid position, layer and part name, but its
    // record is still made.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Box at (0, 1) on layer 0 of level part 'Hand-made' has no contents"));
    ASSERT_TRUE(records[2].pipeContent.has_value());
    EXPECT_TRUE(records[2].pipeContent->empty());
    // Without contents there is no direction to take over either, so the orientation stays (0, 0).
    EXPECT_EQ(records[2].pipeOrientation, Int2(0, 0));
}

// ---- Spawn records ---------------------------------------------------------------------------

TEST_F(LevelDataTest, SpawnRecordDefaults) {
    Types t;
    const GridEntitySpawnData fromType(&t.a);
    EXPECT_EQ(fromType.type, &t.a);
    EXPECT_EQ(fromType.position, Int2(0, 0));
    EXPECT_EQ(fromType.layer, 0);
    EXPECT_FALSE(fromType.fromOtherEntity);
    EXPECT_FALSE(fromType.stackEntityTypes.has_value());
    EXPECT_FALSE(fromType.pipeContent.has_value());
    EXPECT_EQ(fromType.pipeOrientation, Int2(0, 0));

    // Arguments in order: type, position, layer, released by another entity, box contents, pipe
    // contents, pipe direction. Leaving both contents out keeps this a plain record.
    const GridEntitySpawnData released(&t.b, {2, 0}, 1, true, std::nullopt, std::nullopt, {0, -1});
    EXPECT_EQ(released.position, Int2(2, 0));
    EXPECT_EQ(released.layer, 1);
    EXPECT_TRUE(released.fromOtherEntity);
    EXPECT_EQ(released.pipeOrientation, Int2(0, -1));
    const EntitySpawnData& asBase = released;
    EXPECT_EQ(asBase.type, &t.b);
    // Code that receives only the base record can get back to the grid record with a cast.
    EXPECT_NE(dynamic_cast<const GridEntitySpawnData*>(&asBase), nullptr);

    // A single group is wrapped as a list of one, with no direction set.
    const Groups single(Group({&t.a, &t.b}));
    ASSERT_EQ(single.groups.size(), 1u);
    EXPECT_EQ(single.groups[0].entityTypes, (std::vector<const GridEntityType*>{&t.a, &t.b}));
    EXPECT_EQ(single.direction, Int2(0, 0));
}

// ---- Settings --------------------------------------------------------------------------------

TEST_F(LevelDataTest, SettingsStartWithTheirInitialValues) {
    const GameSettings game("GameSettings");
    EXPECT_FLOAT_EQ(game.ApparitionScaleDuration, 0.25f);
    EXPECT_EQ(game.ApparitionScaleEase, engine::Easing::OutBack);
    // Unset is a value of its own, so a jump nobody has configured can be told apart from one with
    // a chosen curve.
    EXPECT_EQ(game.MainJump.Curve, engine::Easing::Unset) << "a zeroed record";
    EXPECT_FLOAT_EQ(game.LooseApparitionDelay, 1.0f);
    EXPECT_FLOAT_EQ(game.MainJump.Duration, 0.0f);
    EXPECT_EQ(game.pathSmoothingParameters.Subdivisions, 0);

    const NotificationSettings notifications("NotificationSettings");
    EXPECT_EQ(notifications.notificationTitle, "Project name");
    // The switch starts on, so the initial title text above is not what NotificationTitle returns
    // until the switch is turned off.
    EXPECT_TRUE(notifications.useProductNameAsTitle);
    EXPECT_FLOAT_EQ(notifications.DelayBetweenNotificationsInHours(), 23.5f);
    EXPECT_TRUE(notifications.NotificationTexts().empty());

    const GridLevelPartData part("part");
    // A new part is 5 by 5. A smaller part has to set its size as well as its cells, or index 0
    // would land on grid row 4.
    EXPECT_EQ(part.Width(), 5);
    EXPECT_EQ(part.Height(), 5);
    EXPECT_TRUE(part.TutorialPrefab().empty());
}

// The title is chosen at each call: the stored text survives while the product name is in use and
// shows as soon as the switch goes off.
TEST_F(LevelDataTest, NotificationTitleFollowsTheProductNameSwitch) {
    engine::Paths::SetProductName("Parade Deluxe");
    NotificationSettings settings("NotificationSettings");
    settings.notificationTitle = "Come back";
    EXPECT_EQ(settings.NotificationTitle(), "Parade Deluxe");
    settings.useProductNameAsTitle = false;
    EXPECT_EQ(settings.NotificationTitle(), "Come back");
}

// The repeated text is dropped without moving the first one, so the list keeps the order in which
// texts were first added.
TEST_F(LevelDataTest, AddNotificationSkipsTextsAlreadyListed) {
    NotificationSettings settings("NotificationSettings");
    settings.AddNotification("Your parade is waiting");
    settings.AddNotification("Three of a kind!");
    settings.AddNotification("Your parade is waiting");
    ASSERT_EQ(settings.NotificationTexts().size(), 2u);
    EXPECT_EQ(settings.NotificationTexts()[0], "Your parade is waiting");
    EXPECT_EQ(settings.NotificationTexts()[1], "Three of a kind!");
}

}  // namespace level_data_test
