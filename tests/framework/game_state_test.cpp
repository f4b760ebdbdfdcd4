// Manager singletons and the game state machine.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "framework/data/LevelData.h"
#include "framework/level/GameManager.h"
#include "framework/level/LevelController.h"
#include "framework/level/LevelLoader.h"

using namespace _LMR;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Opens the protected writers of the state to the tests.
class TestGameManager : public GameManager {
public:
    using GameManager::OnClickedGoHomeButton;
    using GameManager::SetGameState;
};

// A game's own subclass, as the stack game's manager is.
class DerivedGameManager : public GameManager {};
// One that the game reaches as itself.
class TypedGameManager : public SingletonSubclass<TypedGameManager, GameManager> {};

const std::string kDuplicateGameManager =
    "SingletonBehaviour of _LMR::GameManager already exists, aborting creation of a new instance.";

class GameStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        GameManager::GameStateChanged.Subscribe([this](GameState s) { changes.push_back(s); });
    }
    void TearDown() override { engine::ResetProcessState(); }

    TestGameManager* AddManager(const char* name = "GameManager") {
        return scene.CreateObject(name)->AddComponent<TestGameManager>();
    }

    LogCapture log;
    engine::ManualClock clock{60.0f};
    engine::Scene scene;
    engine::FrameLoop loop{scene, clock};
    std::vector<GameState> changes;
    LevelData level{"Level1"};
};

TEST_F(GameStateTest, InstanceIsEmptyUntilTheManagerIsCreated) {
    EXPECT_EQ(GameManager::Instance(), nullptr);
    TestGameManager* manager = AddManager();
    EXPECT_EQ(GameManager::Instance(), nullptr);  // built but not created yet: the scene has not begun
    scene.Begin();
    EXPECT_EQ(GameManager::Instance(), manager);
}

TEST_F(GameStateTest, SecondManagerIsDestroyedWithItsObjectAndTheFirstStays) {
    TestGameManager* first = AddManager("First");
    TestGameManager* second = AddManager("Second");
    engine::Ref<engine::GameObject> secondObject(&second->gameObject());
    loop.Step();
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_EQ(secondObject, nullptr);  // destroyed, object and all
    EXPECT_FALSE(first->gameObject().IsDestroyed());
    EXPECT_EQ(log.CountText(kDuplicateGameManager), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // The newcomer never got enabled, so only the first manager listens to level loads.
    EXPECT_EQ(LevelLoader::OnLoadLevelData.SubscriberCount(), 1);
    loop.Step();  // the destroyed object is freed; the first manager is still there
    EXPECT_EQ(GameManager::Instance(), first);
}

TEST_F(GameStateTest, ManagerAddedAfterStartUpIsAlsoRefused) {
    TestGameManager* first = AddManager();
    loop.Step();
    engine::GameObject* late = scene.CreateObject("Late");
    late->AddComponent<TestGameManager>();
    EXPECT_TRUE(late->IsDestroyed());
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_EQ(log.CountText(kDuplicateGameManager), 1);
}

// A duplicate on an object that is only activated later is refused the same way, and being
// destroyed it never listens to any announcement.
TEST_F(GameStateTest, DuplicateActivatedLaterListensToNothing) {
    AddManager();
    loop.Step();
    engine::GameObject* late = scene.CreateObject("Late");
    late->SetActive(false);
    late->AddComponent<TestGameManager>();
    late->SetActive(true);
    EXPECT_TRUE(late->IsDestroyed());
    EXPECT_EQ(LevelLoader::OnLoadLevelData.SubscriberCount(), 1);
    EXPECT_EQ(LevelController::LevelClearedPostDelay.SubscriberCount(), 1);
    loop.Step();  // frees the duplicate
    LevelLoader::OnLoadLevelData.Raise(&level);
    LevelController::LevelClearedPostDelay.Raise(&level, nullptr);
    EXPECT_EQ(GameManager::CurrentState(), GameState::EndWin);
}

TEST_F(GameStateTest, SubclassRegistersUnderTheBaseType) {
    DerivedGameManager* derived = scene.CreateObject("Derived")->AddComponent<DerivedGameManager>();
    engine::GameObject* plain = scene.CreateObject("Plain");
    plain->AddComponent<TestGameManager>();
    scene.Begin();
    EXPECT_EQ(GameManager::Instance(), derived);
    EXPECT_TRUE(plain->IsDestroyed());
    EXPECT_EQ(log.CountText(kDuplicateGameManager), 1);
}

TEST_F(GameStateTest, ATypedSubclassIsFoundAsItselfAndUnderItsBase) {
    TypedGameManager* typed = scene.CreateObject("Typed")->AddComponent<TypedGameManager>();
    scene.CreateObject("Second")->AddComponent<TypedGameManager>();
    scene.Begin();
    EXPECT_EQ(TypedGameManager::Instance(), typed);
    EXPECT_EQ(GameManager::Instance(), typed);
    EXPECT_EQ(scene.Service<TypedGameManager>(), typed);
    EXPECT_EQ(log.CountText(kDuplicateGameManager), 1);  // the second one is refused under the base's name

    // Gone with its object from both slots; a manager created afterwards takes them.
    scene.Destroy(&typed->gameObject());
    EXPECT_EQ(TypedGameManager::Instance(), nullptr);
    EXPECT_EQ(GameManager::Instance(), nullptr);
    TestGameManager* plain = AddManager("Plain");
    EXPECT_EQ(GameManager::Instance(), plain);
    EXPECT_EQ(TypedGameManager::Instance(), nullptr);  // a plain manager is not the typed one
    EXPECT_EQ(log.CountText(kDuplicateGameManager), 1);
}

TEST_F(GameStateTest, EachManagerTypeHasItsOwnSlot) {
    TestGameManager* manager = AddManager();
    LevelLoader* loader = scene.CreateObject("Loader")->AddComponent<LevelLoader>();
    scene.Begin();
    EXPECT_EQ(GameManager::Instance(), manager);
    EXPECT_EQ(LevelLoader::Instance(), loader);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The managers belong to their scene: a new scene starts with none, so no test (and no new game)
// inherits one, and it may register its own although the old scene is still there.
TEST_F(GameStateTest, ANewSceneInheritsNoManager) {
    TestGameManager* first = AddManager();
    scene.Begin();
    ASSERT_EQ(GameManager::Instance(), first);
    engine::Scene next;
    next.MakeCurrent();
    EXPECT_EQ(GameManager::Instance(), nullptr);
    TestGameManager* second = next.CreateObject("GameManager")->AddComponent<TestGameManager>();
    next.Begin();
    EXPECT_EQ(GameManager::Instance(), second);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    scene.MakeCurrent();
    EXPECT_EQ(GameManager::Instance(), first);
}

TEST_F(GameStateTest, DestroyedManagerIsNeverHandedOut) {
    TestGameManager* manager = AddManager();
    scene.Begin();
    scene.Destroy(&manager->gameObject());
    EXPECT_EQ(GameManager::Instance(), nullptr);
}

TEST_F(GameStateTest, FirstFrameAsksForSixtyFramesAndEntersTheInitialState) {
    TestGameManager* manager = AddManager();
    EXPECT_EQ(GameManager::CurrentState(), GameState::Home);
    loop.Step();
    EXPECT_EQ(manager->InitialGameState(), GameState::InGame);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
    EXPECT_EQ(GameManager::CurrentState(), GameState::InGame);
    EXPECT_EQ(changes, std::vector<GameState>{GameState::InGame});
}

TEST_F(GameStateTest, SettingTheCurrentStateAgainLogsAndRaisesNothing) {
    TestGameManager::SetGameState(GameState::Home);  // Home is the state before any change
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Game state already set to Home"));
    EXPECT_TRUE(changes.empty());
    TestGameManager::SetGameState(GameState::EndLose);
    TestGameManager::SetGameState(GameState::EndLose);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Game state already set to EndLose"));
    EXPECT_EQ(changes, std::vector<GameState>{GameState::EndLose});
}

TEST_F(GameStateTest, AnnouncementsDriveTheStates) {
    TestGameManager* manager = AddManager();
    scene.Begin();
    LevelController::LevelClearedPostDelay.Raise(&level, nullptr);
    EXPECT_EQ(GameManager::CurrentState(), GameState::EndWin);
    LevelController::LevelFailedPostDelay.Raise(&level, nullptr);
    EXPECT_EQ(GameManager::CurrentState(), GameState::EndLose);
    manager->OnClickedGoHomeButton();
    EXPECT_EQ(GameManager::CurrentState(), GameState::Home);
    EXPECT_EQ(changes, (std::vector<GameState>{GameState::EndWin, GameState::EndLose, GameState::Home}));
}

// A loaded level puts the game in play: one change from any other state, none while in play.
TEST_F(GameStateTest, LoadedLevelEntersInGameOnceFromEveryOtherState) {
    AddManager();
    scene.Begin();
    for (GameState from : {GameState::Home, GameState::EndWin, GameState::EndLose, GameState::InGame}) {
        SCOPED_TRACE(std::string(GameStateName(from)));
        if (GameManager::CurrentState() != from) TestGameManager::SetGameState(from);
        changes.clear();
        log.Clear();
        LevelLoader::OnLoadLevelData.Raise(&level);
        EXPECT_EQ(GameManager::CurrentState(), GameState::InGame);
        if (from == GameState::InGame) {
            EXPECT_TRUE(changes.empty());
            EXPECT_TRUE(log.Contains(LogLevel::Info, "Game state already set to InGame"));
        } else {
            EXPECT_EQ(changes, std::vector<GameState>{GameState::InGame});
        }
    }
}

TEST_F(GameStateTest, LoadAnnouncementWithoutALevelChangesNothing) {
    AddManager();
    scene.Begin();
    TestGameManager::SetGameState(GameState::EndWin);
    changes.clear();
    LevelLoader::OnLoadLevelData.Raise(nullptr);
    EXPECT_EQ(GameManager::CurrentState(), GameState::EndWin);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(log.Count(LogLevel::Info), 0);
}

TEST_F(GameStateTest, DisabledManagerNoLongerListens) {
    TestGameManager* manager = AddManager();
    scene.Begin();
    manager->SetEnabled(false);
    LevelController::LevelFailedPostDelay.Raise(&level, nullptr);
    LevelLoader::OnLoadLevelData.Raise(&level);
    EXPECT_EQ(GameManager::CurrentState(), GameState::Home);
    EXPECT_FALSE(LevelLoader::OnLoadLevelData.HasSubscribers());
    manager->SetEnabled(true);
    LevelController::LevelFailedPostDelay.Raise(&level, nullptr);
    EXPECT_EQ(GameManager::CurrentState(), GameState::EndLose);
}

// A handler that changes the state again starts a nested change that reaches every subscriber
// before the outer announcement goes on.
TEST_F(GameStateTest, NestedChangeReachesEveryoneBeforeTheOuterOneContinues) {
    std::vector<std::string> seen;
    GameManager::GameStateChanged.Subscribe([&](GameState s) {
        seen.push_back("a:" + std::string(GameStateName(s)));
        if (s == GameState::InGame) TestGameManager::SetGameState(GameState::EndWin);
    });
    GameManager::GameStateChanged.Subscribe([&](GameState s) { seen.push_back("b:" + std::string(GameStateName(s))); });
    TestGameManager::SetGameState(GameState::InGame);
    EXPECT_EQ(seen, (std::vector<std::string>{"a:InGame", "a:EndWin", "b:EndWin", "b:InGame"}));
    EXPECT_EQ(GameManager::CurrentState(), GameState::EndWin);
}

TEST(GameStateNameTest, NamesEveryStateAndRefusesOthers) {
    EXPECT_EQ(GameStateName(GameState::Home), "Home");
    EXPECT_EQ(GameStateName(GameState::InGame), "InGame");
    EXPECT_EQ(GameStateName(GameState::EndWin), "EndWin");
    EXPECT_EQ(GameStateName(GameState::EndLose), "EndLose");
    EXPECT_EQ(static_cast<int>(GameState::EndLose), 3);
    try {
        GameStateName(static_cast<GameState>(7));
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("gameState"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find('7'), std::string::npos);
    }
}

}  // namespace
