// Level progression: which level each global index plays, the saved index, restart, continue,
// a choice on the home screen, the error lines, and the level's seeded generator.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefsStore.h"
#include "framework/data/LevelData.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/level/GameManager.h"
#include "framework/level/LevelLoader.h"
#include "framework/level/RandomManager.h"

using namespace _LMR;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// The key under which the global index is saved. Tests write it directly to stage an old save, and
// StoredIndex() reads it back past the loader.
const char* kIndexKey = "GlobalLevelIndex";

// A level that notes what the world looked like when the loader asked it to prepare itself.
class ProbeLevel : public LevelData {
public:
    using LevelData::LevelData;
    // The base method is const, so the notes below are mutable. The single draw records which seed
    // was active at this moment, and it also moves the generator on by one, which tests comparing
    // later draws must allow for.
    void Initialize() const override {
        ++initializeCount;
        engine::SystemRandom* rng = RandomManager::RNG();
        // -1 stands for "there was no generator". It is the starting value too, so initializeCount
        // is what shows whether the method ran at all.
        firstDrawAtInitialize = rng != nullptr ? rng->Next(1000000) : -1;
    }
    mutable int initializeCount = 0;
    mutable int firstDrawAtInitialize = -1;
};

// Three main levels (seeds 100 to 102) and two procedural ones (200 and 201) sit in two
// containers. Build() hands these to a LevelLoader, and a handler on the loader's static event
// notes each announced level together with what the loader called current at that time. Tests then
// drive the loader through a frame, a direct LoadLevel or a button handler, and compare those
// notes and the stored index.
class LevelLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before the subscription below, because the event and the store belong to the
        // process and not to this fixture. The tests count on starting with no saved index.
        engine::ResetProcessState();
        for (int i = 0; i < 3; ++i) AddLevel(main, fmt::format("Main{}", i), 100 + i);
        for (int i = 0; i < 2; ++i) AddLevel(procedural, fmt::format("Proc{}", i), 200 + i);
        // The handler captures this and reads loader, which is null until Build() has run, so no
        // level may be loaded earlier. Both vectors get one entry for each event.
        LevelLoader::OnLoadLevelData.Subscribe([this](const LevelData* level) {
            loads.push_back(level);
            currentDuringEvent.push_back(loader->CurrentLevelData());
        });
    }
    // GoogleTest calls this before it destroys the fixture's members, so the reset happens while
    // the object captured by the handler still exists.
    void TearDown() override { engine::ResetProcessState(); }

    // Ownership stays in levels, while the container gets a plain pointer. When levels grows it
    // moves the unique_ptrs and not the probes, so pointers handed out earlier stay valid.
    ProbeLevel* AddLevel(LevelDataContainer& container, std::string name, int seed) {
        levels.push_back(std::make_unique<ProbeLevel>(std::move(name)));
        levels.back()->seed = seed;
        container.levels.push_back(levels.back().get());
        return levels.back().get();
    }
    // There is no bounds check: i must be below the container's present size. The parameterized
    // tests shrink the containers and therefore compare through the loader instead.
    const LevelData* Main(int i) const { return main.levels[static_cast<size_t>(i)]; }
    const LevelData* Proc(int i) const { return procedural.levels[static_cast<size_t>(i)]; }

    // Builds the scene; `start` runs the first frame (the saved level loads).
    void Build(LevelLoader::ProcFlowType flow = LevelLoader::ProcFlowType::Loop, bool withRandomManager = true) {
        scene.CreateObject("GameManager")->AddComponent<GameManager>();
        if (withRandomManager) scene.CreateObject("RandomManager")->AddComponent<RandomManager>();
        loader = scene.CreateObject("LevelLoader")->AddComponent<LevelLoader>();
        // Containers and flow are in place before the scene begins, so the loader has its lists by
        // the time the first frame looks up the saved index.
        loader->mainLevelsContainer = &main;
        loader->proceduralLevelsContainer = &procedural;
        loader->procFlowType = flow;
        scene.Begin();
    }
    // The fallback of -1 keeps "nothing stored" apart from a stored 0, which is the index of the
    // first main level.
    int StoredIndex() const { return engine::PrefsStore::Instance().GetInt(kIndexKey, -1); }

    LogCapture log;
    engine::ManualClock clock{60.0f};
    engine::Scene scene;
    // Holds on to scene and clock, so it has to be declared after both: members are built in the
    // order of declaration.
    engine::FrameLoop loop{scene, clock};
    std::vector<std::unique_ptr<ProbeLevel>> levels;
    LevelDataContainer main{"MainLevels"};
    LevelDataContainer procedural{"ProceduralLevels"};
    // Owned by its scene object and set by Build().
    LevelLoader* loader = nullptr;
    std::vector<const LevelData*> loads;
    // Runs parallel to loads, but holds CurrentLevelData() as it was while the event was being
    // raised.
    std::vector<const LevelData*> currentDuringEvent;
};

TEST_F(LevelLoaderTest, FirstFrameLoadsTheSavedLevelAndTheGameIsInPlay) {
    engine::PrefsStore::Instance().SetInt(kIndexKey, 2);
    Build();
    // Beginning the scene loads nothing; that waits for the first frame. Other tests rely on this
    // when they call LoadLevel without a step and expect to find just their own loads.
    EXPECT_TRUE(loads.empty());
    loop.Step();
    EXPECT_EQ(loads, std::vector<const LevelData*>{Main(2)});
    EXPECT_EQ(loader->CurrentLevelData(), Main(2));
    EXPECT_EQ(GameManager::CurrentState(), GameState::InGame);
}

TEST_F(LevelLoaderTest, NothingSavedMeansTheFirstMainLevel) {
    Build();
    // Reading the index with no key in the store gives 0, and the check further down shows that
    // neither the read nor the load creates the key.
    EXPECT_EQ(LevelLoader::GlobalLevelIndex(), 0);
    loop.Step();
    EXPECT_EQ(loads, std::vector<const LevelData*>{Main(0)});
    EXPECT_FALSE(engine::PrefsStore::Instance().HasKey(kIndexKey));  // loading does not write it
}

TEST_F(LevelLoaderTest, LoopCyclesThroughTheProceduralLevelsAfterTheMainOnes) {
    Build();
    // Past the three main levels the index is counted from 0 again and wraps at two. Index 6 gives
    // 6 - 3 = 3, and 3 % 2 = 1, so Proc(1) plays.
    const std::vector<const LevelData*> expected = {Main(0), Main(1), Main(2), Proc(0), Proc(1), Proc(0), Proc(1)};
    for (int g = 0; g < static_cast<int>(expected.size()); ++g) {
        SCOPED_TRACE(g);
        // The lookup and the load are checked against the same entry, since in the Loop flow both
        // must settle on the same level for an index.
        EXPECT_EQ(loader->GetLevelData(g), expected[static_cast<size_t>(g)]);
        loads.clear();
        loader->LoadLevel(g);
        EXPECT_EQ(loads, std::vector<const LevelData*>{expected[static_cast<size_t>(g)]});
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(LevelLoaderTest, RandomDrawsEachProceduralLoadFromTheGlobalGenerator) {
    Build(LevelLoader::ProcFlowType::Random);
    // Seeding comes after Build(), so nothing drawn while the scene is set up can shift the
    // sequence.
    engine::Random::InitState(77);
    std::vector<const LevelData*> expected;
    for (int i = 0; i < 12; ++i) expected.push_back(Proc(engine::Random::Range(0, 2)));
    // Going back to the same seed lets the loader repeat the twelve draws made above. The lists
    // match only if each load takes one draw from the global generator and uses it as the place in
    // the procedural list; an extra draw anywhere would shift the rest.
    engine::Random::InitState(77);
    // The indexes run over 3, 4, 5 and 6, all past the main levels. In this flow they do not
    // influence which procedural level is picked.
    for (int i = 0; i < 12; ++i) loader->LoadLevel(3 + i % 4);
    EXPECT_EQ(loads, expected);
    // A main index draws nothing.
    loads.clear();
    loader->LoadLevel(1);
    EXPECT_EQ(loads, std::vector<const LevelData*>{Main(1)});
}

// The two error lines, the index they name, and nothing loaded.
struct MissingLevelCase {
    // Becomes part of the test's name, so it must be unique in the suite and made of letters and
    // digits.
    const char* name;
    int mainCount;
    int procCount;
    LevelLoader::ProcFlowType flow;
    int globalIndex;
    // All Error lines expected from the one load under test, in the order they are logged.
    std::vector<std::string> errors;
};

// GoogleTest finds this through the argument's namespace and prints the name in messages instead
// of the raw bytes of the struct.
void PrintTo(const MissingLevelCase& c, std::ostream* os) { *os << c.name; }

// The base fixture already derives from testing::Test, so just the parameter interface is added.
// TestWithParam would bring in a second Test base.
class LevelLoaderMissingTest : public LevelLoaderTest, public ::testing::WithParamInterface<MissingLevelCase> {};

TEST_P(LevelLoaderMissingTest, LogsAndLoadsNothing) {
    const MissingLevelCase& c = GetParam();
    // The counts never exceed the three and two levels made in SetUp, so resizing cuts entries off
    // and never adds empty ones.
    main.levels.resize(static_cast<size_t>(c.mainCount));
    procedural.levels.resize(static_cast<size_t>(c.procCount));
    Build(c.flow);
    // With no levels at all this load fails as well and logs its own errors, which is why loads
    // and log are both cleared before the call under test.
    loader->LoadLevel(1 < c.mainCount ? 1 : 0);  // a level already playing stays the current one
    const LevelData* before = loader->CurrentLevelData();
    loads.clear();
    log.Clear();
    loader->LoadLevel(c.globalIndex);
    EXPECT_TRUE(loads.empty());
    // A failed load must leave the current level alone, so that a restart still has something to
    // replay.
    EXPECT_EQ(loader->CurrentLevelData(), before);
    std::vector<std::string> errors;
    for (const auto& line : log.Lines())
        if (line.level == LogLevel::Error) errors.push_back(line.text);
    EXPECT_EQ(errors, c.errors);
}

// The first line names the place in the procedural list: index 5 with three main levels gives 5 -
// 3 = 2. The Random flow names 0 instead, even for index 4. A negative index gets the second line
// alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelLoaderMissingTest,
    ::testing::Values(
        MissingLevelCase{"NoProceduralLevelsLoop",
                         3,
                         0,
                         LevelLoader::ProcFlowType::Loop,
                         5,
                         {"Couldn't get a level in loop levels at index 2", "Couldn't get level data at index 5"}},
        MissingLevelCase{"NoProceduralLevelsRandom",
                         3,
                         0,
                         LevelLoader::ProcFlowType::Random,
                         4,
                         {"Couldn't get a level in loop levels at index 0", "Couldn't get level data at index 4"}},
        MissingLevelCase{"NoLevelsAtAll",
                         0,
                         0,
                         LevelLoader::ProcFlowType::Loop,
                         0,
                         {"Couldn't get a level in loop levels at index 0", "Couldn't get level data at index 0"}},
        MissingLevelCase{
            "NegativeIndex", 3, 2, LevelLoader::ProcFlowType::Loop, -1, {"Couldn't get level data at index -1"}}),
    [](const ::testing::TestParamInfo<MissingLevelCase>& info) { return std::string(info.param.name); });

// A saved index that names no level (an old save, a hand-edited file, a shorter level list) is put
// right on the first frame: the nearest level plays, a warning says so and the file is corrected.
struct SavedIndexCase {
    const char* name;
    // Only the procedural count varies. The main list keeps its three levels, so the last main
    // index is 2 in each case.
    int procCount;
    int saved;
    int played;  // the global index loaded and stored afterwards
};
void PrintTo(const SavedIndexCase& c, std::ostream* os) { *os << c.name; }

class LevelLoaderSavedIndexTest : public LevelLoaderTest, public ::testing::WithParamInterface<SavedIndexCase> {};

TEST_P(LevelLoaderSavedIndexTest, IsPutRightWithAWarning) {
    const SavedIndexCase& c = GetParam();
    procedural.levels.resize(static_cast<size_t>(c.procCount));
    engine::PrefsStore::Instance().SetInt(kIndexKey, c.saved);
    Build();
    loop.Step();
    ASSERT_EQ(loads.size(), 1u);
    // The lookup can be repeated here because Build() uses the Loop flow, where an index gives the
    // same level each time.
    EXPECT_EQ(loads[0], loader->GetLevelData(c.played));
    EXPECT_EQ(StoredIndex(), c.played);
    // The index is corrected before the level is looked up, so the "Couldn't get" errors must not
    // appear.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, fmt::format("The saved level index {} names no level; playing level "
                                                            "index {} instead.",
                                                            c.saved, c.played)));
    // The next start finds a sound index and says nothing.
    log.Clear();
    // The corrected index has to map to itself; otherwise each start would correct the file again.
    EXPECT_EQ(loader->NearestValidIndex(StoredIndex()), c.played);
}

// Negative values go up to 0. With no procedural levels, 7 comes down to 2, the last main level.
// With procedural levels only the largest int is refused, and it comes down by one. The smallest
// int is written as a subtraction because 2147483648 does not fit an int literal.
INSTANTIATE_TEST_SUITE_P(Cases, LevelLoaderSavedIndexTest,
                         ::testing::Values(SavedIndexCase{"Negative", 2, -5, 0},
                                           SavedIndexCase{"MostNegative", 2, -2147483647 - 1, 0},
                                           SavedIndexCase{"PastTheMainLevelsWithNoProcedural", 0, 7, 2},
                                           SavedIndexCase{"LargestIntWithNoProcedural", 0, 2147483647, 2},
                                           SavedIndexCase{"LargestInt", 2, 2147483647, 2147483646}),
                         [](const ::testing::TestParamInfo<SavedIndexCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(LevelLoaderTest, ASoundSavedIndexIsLoadedWithoutAWord) {
    engine::PrefsStore::Instance().SetInt(kIndexKey, 1000);  // procedural levels go on for ever
    Build();
    loop.Step();
    // 1000 - 3 = 997 places past the main levels, and 997 % 2 = 1, hence the second procedural
    // level.
    EXPECT_EQ(loads, std::vector<const LevelData*>{Proc(1)});
    EXPECT_EQ(StoredIndex(), 1000);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(LevelLoaderTest, ContinueOnTheHighestIndexPlaysItAgainInsteadOfOverflowing) {
    engine::PrefsStore::Instance().SetInt(kIndexKey, LevelLoader::kMaxGlobalLevelIndex - 1);
    Build();
    loop.Step();
    loader->OnClickedEndGameContinueButton();
    EXPECT_EQ(StoredIndex(), LevelLoader::kMaxGlobalLevelIndex);
    loader->OnClickedEndGameContinueButton();
    EXPECT_EQ(StoredIndex(), LevelLoader::kMaxGlobalLevelIndex);
    // The third load shows that continuing at the top index still plays a level; only the index
    // stops growing.
    EXPECT_EQ(loads.size(), 3u);
    EXPECT_EQ(loads[2], loader->GetLevelData(LevelLoader::kMaxGlobalLevelIndex));
    // Reached through GetLevelData, a negative index is no level and overflows nothing.
    EXPECT_EQ(loader->GetLevelData(-2147483647 - 1), nullptr);
}

TEST_F(LevelLoaderTest, EmptyEntryInAContainerIsAMissingLevel) {
    // The empty slot lies inside the main range, so index 1 is reported as missing and is not
    // passed on to the procedural levels.
    main.levels[1] = nullptr;
    Build();
    loader->LoadLevel(1);
    EXPECT_TRUE(loads.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Couldn't get level data at index 1"));
}

TEST_F(LevelLoaderTest, ContinueWritesTheNextIndexAndLoadsIt) {
    Build();
    loop.Step();  // Main0
    loader->OnClickedEndGameContinueButton();
    EXPECT_EQ(StoredIndex(), 1);
    EXPECT_EQ(loader->CurrentLevelData(), Main(1));
    loader->OnClickedEndGameContinueButton();
    loader->OnClickedEndGameContinueButton();  // from the last main level to the first procedural one
    EXPECT_EQ(StoredIndex(), 3);
    // Three continues from index 0 store 3, and 3 - 3 = 0 is the first procedural place.
    EXPECT_EQ(loader->CurrentLevelData(), Proc(0));
    EXPECT_EQ(loads, (std::vector<const LevelData*>{Main(0), Main(1), Main(2), Proc(0)}));
}

TEST_F(LevelLoaderTest, NextStartOfTheGamePlaysTheSavedLevel) {
    Build();
    loop.Step();
    loader->OnClickedEndGameContinueButton();
    loader->OnClickedEndGameContinueButton();
    // The game ends; the next start builds a new scene that reads the same store.
    std::vector<engine::GameObject*> roots;
    scene.GetRootObjects(roots);
    // The old scene's objects go before the new loader is added, so that LevelLoader::Instance()
    // can be expected to name the new one.
    for (engine::GameObject* o : roots) scene.Destroy(o);
    engine::Scene next;
    next.MakeCurrent();
    engine::FrameLoop nextLoop(next, clock);
    next.CreateObject("GameManager")->AddComponent<GameManager>();
    next.CreateObject("RandomManager")->AddComponent<RandomManager>();
    LevelLoader* nextLoader = next.CreateObject("LevelLoader")->AddComponent<LevelLoader>();
    nextLoader->mainLevelsContainer = &main;
    nextLoader->proceduralLevelsContainer = &procedural;
    // Two continues stored 2, so this first frame must load Main(2), a level the new loader was
    // never told about except through the store.
    nextLoop.Step();
    EXPECT_EQ(LevelLoader::Instance(), nextLoader);
    EXPECT_EQ(nextLoader->CurrentLevelData(), Main(2));
}

TEST_F(LevelLoaderTest, RestartReplaysTheVerySameLevelWithoutTouchingTheIndex) {
    // The Random flow matters here. If a restart picked a level afresh from the two procedural
    // ones, twenty restarts would almost surely show the other one at least once.
    Build(LevelLoader::ProcFlowType::Random);
    engine::PrefsStore::Instance().SetInt(kIndexKey, 4);
    loader->LoadLevel(LevelLoader::GlobalLevelIndex());
    const LevelData* played = loader->CurrentLevelData();
    ASSERT_NE(played, nullptr);
    for (int i = 0; i < 10; ++i) {
        loader->OnClickedInGameRestartButton();
        loader->OnClickedEndGameRestartButton();
    }
    // One load to begin with, then ten rounds of two restarts: 1 + 10 * 2 = 21.
    ASSERT_EQ(loads.size(), 21u);
    for (const LevelData* level : loads) EXPECT_EQ(level, played);
    EXPECT_EQ(StoredIndex(), 4);
}

TEST_F(LevelLoaderTest, RestartBeforeAnyLoadDoesNothing) {
    Build();
    loader->OnClickedInGameRestartButton();
    loader->OnClickedEndGameRestartButton();
    EXPECT_TRUE(loads.empty());
    // The capture exists since before Build(), so this covers lines of every level from the set-up
    // as well as from the two clicks.
    EXPECT_TRUE(log.Lines().empty());
}

// A choice on the home screen: which index is saved, and that the level itself is loaded.
TEST_F(LevelLoaderTest, SelectionSavesTheLevelsGlobalIndex) {
    // Grows the main list to twenty before Build(). Procedural levels are then saved from 20
    // upwards, so Proc(1) becomes 20 + 1 = 21.
    for (int i = 3; i < 20; ++i) AddLevel(main, fmt::format("Main{}", i), i);
    ProbeLevel outsider("Outsider");
    Build();
    struct Case {
        const LevelData* level;
        int stored;
    };
    // The order matters, as the cases share one store. The outsider follows Proc(0) and must leave
    // that case's 20 untouched.
    const std::vector<Case> cases = {{Main(7), 7}, {Proc(1), 21}, {Proc(0), 20}, {&outsider, 20}, {Main(0), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level->Name());
        loads.clear();
        loader->OnSelectedLevelData(c.level);
        EXPECT_EQ(StoredIndex(), c.stored);
        EXPECT_EQ(loads, std::vector<const LevelData*>{c.level});
    }
}

// With an empty store, an unknown level must not even create the key, for instance by writing the
// -1 that GetIndex gives for it.
TEST_F(LevelLoaderTest, SelectionOfALevelInNeitherContainerLeavesNothingSaved) {
    ProbeLevel outsider("Outsider");
    Build();
    loader->OnSelectedLevelData(&outsider);
    EXPECT_FALSE(engine::PrefsStore::Instance().HasKey(kIndexKey));
    EXPECT_EQ(loader->CurrentLevelData(), &outsider);
}

TEST_F(LevelLoaderTest, GetIndexFindsOnlyMainLevels) {
    Build();
    EXPECT_EQ(loader->GetIndex(Main(2)), 2);
    EXPECT_EQ(loader->GetIndex(Proc(0)), -1);
    EXPECT_EQ(loader->GetIndex(nullptr), -1);
}

// A subscriber that wants the new level has to take it from the event's argument, because
// CurrentLevelData() changes only after the event. On the very first load it is still null.
TEST_F(LevelLoaderTest, DuringTheAnnouncementTheCurrentLevelIsStillThePreviousOne) {
    Build();
    loader->LoadLevel(0);
    loader->LoadLevel(2);
    EXPECT_EQ(currentDuringEvent, (std::vector<const LevelData*>{nullptr, Main(0)}));
    EXPECT_EQ(loader->CurrentLevelData(), Main(2));
}

TEST_F(LevelLoaderTest, GeneratorIsReseededBeforeTheLevelPreparesAndRepeatsOnEveryLoad) {
    Build();
    // The cast holds because AddLevel puts nothing but ProbeLevel objects into the containers.
    auto* level = static_cast<const ProbeLevel*>(Main(1));
    int initializedBeforeEvent = -1;
    LevelLoader::OnLoadLevelData.Subscribe([&](const LevelData*) { initializedBeforeEvent = level->initializeCount; });
    loader->LoadLevel(1);
    // A value of 1 means the level had prepared itself once when the event came; -1 would mean
    // that no event came.
    EXPECT_EQ(initializedBeforeEvent, 1);
    engine::SystemRandom reference(level->Seed());
    // Equal first draws prove two things: the generator was seeded with the level's own seed
    // before Initialize ran, and nothing else drew from it in between.
    EXPECT_EQ(level->firstDrawAtInitialize, reference.Next(1000000));

    std::vector<int> first, second;
    for (int i = 0; i < 8; ++i) first.push_back(RandomManager::RNG()->Next(0, 1000));
    loader->OnClickedInGameRestartButton();
    for (int i = 0; i < 8; ++i) second.push_back(RandomManager::RNG()->Next(0, 1000));
    // Before each series the load has reseeded the generator and the probe has used up one draw,
    // so both series start at the same point.
    EXPECT_EQ(first, second);
    EXPECT_EQ(level->initializeCount, 2);
}

TEST_F(LevelLoaderTest, DifferentLevelsGetTheirOwnSeeds) {
    Build();
    EXPECT_EQ(RandomManager::RNG(), nullptr);  // nothing before the first load
    loader->LoadLevel(0);
    const int fromMain0 = RandomManager::RNG()->Next(0, 1 << 30);
    loader->LoadLevel(1);
    const int fromMain1 = RandomManager::RNG()->Next(0, 1 << 30);
    // Each level drew once while preparing itself (ProbeLevel), then the test drew.
    for (auto [seed, drawn] : {std::pair{100, fromMain0}, std::pair{101, fromMain1}}) {
        engine::SystemRandom reference(seed);
        reference.Next(1000000);
        EXPECT_EQ(drawn, reference.Next(0, 1 << 30)) << seed;
    }
}

TEST_F(LevelLoaderTest, WithoutARandomManagerTheLevelStillLoadsAndTheGapIsReported) {
    Build(LevelLoader::ProcFlowType::Loop, false);
    loader->LoadLevel(0);
    EXPECT_EQ(loads, std::vector<const LevelData*>{Main(0)});
    // The count covers set-up and load together: the gap is reported once, and it causes no
    // further error.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
