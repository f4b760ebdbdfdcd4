// The level-part lifecycle under the manual clock: parts one after the other, the win and lose
// sequences with their effects and pauses, the announcements, the cancelled pauses on a new
// load, levels without parts and the developer keys.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "framework/data/LevelData.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/data/LevelPartData.h"
#include "framework/level/GameManager.h"
#include "framework/level/LevelController.h"
#include "framework/level/LevelLoader.h"
#include "framework/level/RandomManager.h"

using namespace _LMR;
using engine::Key;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// The sink Note writes to. It is a plain global because the overrides and the capture-less event
// handlers have no fixture pointer to reach the list through; SetUp points it at the running
// test's events.
std::vector<std::string>* g_events = nullptr;

// Drops the event when no test has its list installed, so a late announcement outside SetUp and
// TearDown does no harm.
void Note(const std::string& event) {
    if (g_events) g_events->push_back(event);
}

// Records what the sequences ask of the player input and of the feedback picture.
class TestLevelController : public LevelController {
protected:
    // Neither override calls the base class, so the test sees that the request was made and at
    // which point in the sequence, without the real input block or picture.
    void BlockPlayerInput() override { Note("block-input"); }
    void ShowSpriteFeedback() override { Note("feedback"); }
};

// Builds a scene with one manager, loader and controller, and turns all announcements into strings
// such as "TwoParts:won0". A test then drives the controller, lets manual time pass and compares
// the list, so both the order and the absence of events are checked. Every test starts with
// TwoParts in play on part 0.
class LevelControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        g_events = &events;
        twoParts = MakeLevel("TwoParts", 2);
        onePart = MakeLevel("OnePart", 1);
        threeParts = MakeLevel("ThreeParts", 3);
        noParts = MakeLevel("NoParts", 0);
        // NoParts is left out of the container; tests reach it only by handing it to LoadLevel
        // directly.
        main.levels = {twoParts, onePart, threeParts};

        scene.CreateObject("GameManager")->AddComponent<GameManager>();
        scene.CreateObject("RandomManager")->AddComponent<RandomManager>();
        loader = scene.CreateObject("LevelLoader")->AddComponent<LevelLoader>();
        loader->mainLevelsContainer = &main;
        controller = scene.CreateObject("LevelController")->AddComponent<TestLevelController>();
        // The three pauses differ in length so that a test can tell from the elapsed time which
        // one was used: 20, 30 and 15 frames at 10 frames per second.
        controller->waitBeforeNextLevelPart = 2.0f;
        controller->waitBeforeWin = 3.0f;
        controller->waitBeforeLose = 1.5f;
        partFx = AddEffect("PartWinFX");
        levelFx = AddEffect("LevelWinFX");
        controller->partWinFX = partFx;
        controller->levelWinFX = levelFx;
        engine::Input::Install(loop);

        // The events belong to the class, not to one controller, so these handlers would also hear
        // a second controller. The part handlers use the level without a null check and rely on a
        // part event always having one.
        LevelController::OnLoadLevelPart.Subscribe(
            [](const LevelData* l, const LevelPartData*, int i) { Note(fmt::format("{}:part{}", l->Name(), i)); });
        LevelController::OnClearLevelPart.Subscribe(
            [](const LevelData* l, const LevelPartData*, int i) { Note(fmt::format("{}:won{}", l->Name(), i)); });
        LevelController::OnFailLevelPart.Subscribe(
            [](const LevelData* l, const LevelPartData*, int i) { Note(fmt::format("{}:lost{}", l->Name(), i)); });
        // Captures the fixture in order to compare the sender, so the subscription must not
        // outlive the test object. A null level is written as "none" here.
        LevelController::LevelClearedPostDelay.Subscribe([this](const LevelData* l, LevelController* c) {
            EXPECT_EQ(c, controller);
            Note(fmt::format("{}:cleared", l ? l->Name() : "none"));
        });
        LevelController::LevelFailedPostDelay.Subscribe([this](const LevelData* l, LevelController* c) {
            EXPECT_EQ(c, controller);
            Note(fmt::format("{}:failed", l ? l->Name() : "none"));
        });

        loop.Step();  // first frame: the game enters play and the saved level (TwoParts) loads
        // Forgets what the first load announced, so the expected lists in the tests hold only what
        // the test itself caused.
        events.clear();
    }
    // The sink is detached before the reset, so nothing announced during the reset is recorded. It
    // also matters later: events is the last member and is destroyed first, while the scene is
    // still alive.
    void TearDown() override {
        g_events = nullptr;
        engine::ResetProcessState();
    }

    // Levels keep raw pointers to their parts, and the fixture owns both through unique_ptr. The
    // vectors may therefore grow with every call without moving an object that is already pointed
    // to.
    const LevelData* MakeLevel(const std::string& name, int partCount) {
        auto level = std::make_unique<LevelData>(name);
        for (int i = 0; i < partCount; ++i) {
            parts.push_back(std::make_unique<LevelPartData>(fmt::format("{}_{}", name, i)));
            level->levelParts.push_back(parts.back().get());
        }
        levels.push_back(std::move(level));
        return levels.back().get();
    }

    // An effect that waits to be played.
    engine::ParticleSystem* AddEffect(const char* name) {
        auto* fx = scene.CreateObject(name)->AddComponent<engine::ParticleSystem>();
        fx->Settings().playOnEnable = false;
        return fx;
    }

    // 10 frames per second: a wait of s seconds ends after 10 * s frames.
    void Seconds(float s) { loop.StepFrames(static_cast<int>(s * 10.0f + 0.5f)); }

    // Which effects played since the last call; stops them so the next play shows again.
    std::string PlayedEffects() {
        // Gives "part", "level", "part+level" or "none". Both effects are read before either is
        // stopped.
        std::string played;
        if (partFx->IsPlaying()) played += "part";
        if (levelFx->IsPlaying()) played += played.empty() ? "level" : "+level";
        partFx->Stop();
        levelFx->Stop();
        return played.empty() ? "none" : played;
    }

    // Down and up are queued together and handled by one step, so a press also lets one frame, 0.1
    // seconds, pass.
    void Press(Key key) {
        engine::Input::QueueKeyDown(key);
        engine::Input::QueueKeyUp(key);
        loop.Step();
    }

    using Events = std::vector<std::string>;

    LogCapture log;
    engine::ManualClock clock{10.0f};
    engine::Scene scene;
    // Built from scene and clock, so it has to be declared after them.
    engine::FrameLoop loop{scene, clock};
    // These two lists own what the raw pointers below and the container refer to, so they must
    // live as long as the test uses any level.
    std::vector<std::unique_ptr<LevelPartData>> parts;
    std::vector<std::unique_ptr<LevelData>> levels;
    LevelDataContainer main{"MainLevels"};
    const LevelData* twoParts = nullptr;
    const LevelData* onePart = nullptr;
    const LevelData* threeParts = nullptr;
    const LevelData* noParts = nullptr;
    LevelLoader* loader = nullptr;
    TestLevelController* controller = nullptr;
    engine::ParticleSystem* partFx = nullptr;
    engine::ParticleSystem* levelFx = nullptr;
    Events events;
};

// No frame is stepped after the load: the part event, index and part data are all expected by the
// time LoadLevel returns.
TEST_F(LevelControllerTest, LoadedLevelStartsItsFirstPart) {
    loader->LoadLevel(threeParts);
    EXPECT_EQ(events, Events{"ThreeParts:part0"});
    EXPECT_EQ(controller->CurrentLevelPartIndex(), 0);
    EXPECT_EQ(controller->CurrentLevelPartData(), threeParts->LevelParts()[0]);
    EXPECT_EQ(controller->LevelPartCount(), 3);
}

// Follows a level to its end. A middle part plays the part effect and waits 2 seconds; the last
// part plays the level effect with the feedback picture and waits 3 seconds before the level
// counts as cleared.
TEST_F(LevelControllerTest, TwoPartLevelIsWonPartByPartThenCleared) {
    controller->WinSequenceStart();
    EXPECT_EQ(PlayedEffects(), "part");
    EXPECT_EQ(events, Events{"TwoParts:won0"});
    // Stops one frame short: 1.9 seconds are 19 frames, and the next part must not start before
    // the 20th. The same split is used for the other pauses.
    Seconds(2.0f - 0.1f);
    EXPECT_EQ(events.size(), 1u);
    Seconds(0.1f);  // waitBeforeNextLevelPart
    EXPECT_EQ(events, (Events{"TwoParts:won0", "TwoParts:part1"}));

    events.clear();
    controller->WinSequenceStart();
    EXPECT_EQ(PlayedEffects(), "level");
    EXPECT_EQ(events, (Events{"TwoParts:won1", "feedback"}));
    Seconds(3.0f - 0.1f);
    // The game stays in play during the pause; the end state comes together with the cleared
    // announcement, not with the win report.
    EXPECT_EQ(GameManager::CurrentState(), GameState::InGame);
    Seconds(0.1f);  // waitBeforeWin
    EXPECT_EQ(events, (Events{"TwoParts:won1", "feedback", "TwoParts:cleared"}));
    EXPECT_EQ(GameManager::CurrentState(), GameState::EndWin);
    EXPECT_EQ(controller->CurrentLevelPartIndex(), 2);  // one past the last part until the next load
}

// The only part is also the last one, so the rules of a last part apply: level effect, feedback
// and the 3 second pause instead of 2.
TEST_F(LevelControllerTest, OnePartLevelPlaysTheLevelEffectAndWaitsTheWinPause) {
    loader->LoadLevel(onePart);
    events.clear();
    controller->WinSequenceStart();
    EXPECT_EQ(PlayedEffects(), "level");
    Seconds(3.0f - 0.1f);
    EXPECT_EQ(events, (Events{"OnePart:won0", "feedback"}));
    Seconds(0.1f);
    // Lets more time pass to show that the level is cleared once and that no further part starts.
    Seconds(5.0f);
    EXPECT_EQ(events, (Events{"OnePart:won0", "feedback", "OnePart:cleared"}));
}

// The level effect stands in for a missing part effect, and the feedback picture comes with it.
// The pause depends on the position of the part and not on the effect, so it stays at 2 seconds.
TEST_F(LevelControllerTest, WithoutAPartEffectAMiddlePartPlaysTheLevelEffect) {
    controller->partWinFX = nullptr;
    controller->WinSequenceStart();
    EXPECT_EQ(PlayedEffects(), "level");
    EXPECT_EQ(events, (Events{"TwoParts:won0", "feedback"}));
    Seconds(2.0f);  // still the pause before the next part
    EXPECT_EQ(events.back(), "TwoParts:part1");
}

// With no effect to play, the feedback picture is left out as well, which is why "feedback" is
// absent from the list.
TEST_F(LevelControllerTest, WithoutEffectsThePausesAndAnnouncementsStillHappen) {
    controller->partWinFX = nullptr;
    controller->levelWinFX = nullptr;
    controller->WinSequenceStart();
    Seconds(2.0f);
    controller->WinSequenceStart();
    Seconds(3.0f);
    EXPECT_EQ(PlayedEffects(), "none");
    EXPECT_EQ(events, (Events{"TwoParts:won0", "TwoParts:part1", "TwoParts:won1", "TwoParts:cleared"}));
}

// The controller still holds its reference to the effect, yet falls back to the level effect as if
// it had been null.
TEST_F(LevelControllerTest, DestroyedEffectIsTreatedAsMissing) {
    scene.Destroy(&partFx->gameObject());
    controller->WinSequenceStart();
    // Asks levelFx directly, because PlayedEffects would also call into partFx, whose object has
    // just been destroyed.
    EXPECT_TRUE(levelFx->IsPlaying());
    EXPECT_EQ(events, (Events{"TwoParts:won0", "feedback"}));
}

// The loss is announced first and input is blocked right after, both before any time passes. The
// failure and the EndLose state follow on the 15th frame.
TEST_F(LevelControllerTest, LossBlocksInputAtOncePausesAndAnnouncesTheFailure) {
    controller->LoseSequenceStart();
    EXPECT_EQ(events, (Events{"TwoParts:lost0", "block-input"}));
    Seconds(1.5f - 0.1f);
    EXPECT_EQ(GameManager::CurrentState(), GameState::InGame);
    Seconds(0.1f);
    EXPECT_EQ(events, (Events{"TwoParts:lost0", "block-input", "TwoParts:failed"}));
    EXPECT_EQ(GameManager::CurrentState(), GameState::EndLose);
}

// The second report blocks input again and logs one warning, but neither repeats the lost event
// nor leads to a second failure.
TEST_F(LevelControllerTest, SecondLossOfALevelOnlyWarns) {
    controller->LoseSequenceStart();
    Seconds(0.5f);
    controller->LoseSequenceStart();
    // Long enough for the 1.5 second pause whichever of the two reports it is counted from.
    Seconds(3.0f);
    EXPECT_EQ(events, (Events{"TwoParts:lost0", "block-input", "block-input", "TwoParts:failed"}));
    EXPECT_EQ(log.CountText("Level already failed"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

// No guard against a second win report for one part: each sequence advances the part once.
TEST_F(LevelControllerTest, WinReportedTwiceAdvancesTwiceButReportsThePartOnce) {
    // Three parts leave room for both advances, 0 to 1 to 2; with two parts the second would run
    // past the last part. Both pauses start in the same frame, so the same 2 seconds end them
    // both.
    loader->LoadLevel(threeParts);
    events.clear();
    controller->WinSequenceStart();
    controller->WinSequenceStart();
    Seconds(2.0f);
    EXPECT_EQ(events, (Events{"ThreeParts:won0", "ThreeParts:part1", "ThreeParts:part2"}));
}

// A new load during a pause: the old sequence must not act on the new level.
struct ReloadCase {
    // Becomes the last piece of the test name, so it must be unique and made of letters and
    // digits.
    const char* name;
    int partsWonBefore;  // parts of TwoParts won (with their pause) before the final report
    bool lose;           // the final report is a loss instead of a win
};

// GoogleTest finds this by argument lookup and prints the case name in messages instead of the
// bytes of the struct.
void PrintTo(const ReloadCase& c, std::ostream* os) { *os << c.name; }

class LevelControllerReloadTest : public LevelControllerTest, public ::testing::WithParamInterface<ReloadCase> {};

// Brings TwoParts to the chosen pause, restarts half a second into it and expects nothing but a
// fresh part 0. For BeforeCleared, one win and its 2 seconds lead to the last part, and the next
// win starts the pause that is cut off.
TEST_P(LevelControllerReloadTest, RestartDuringThePauseCancelsTheOldSequence) {
    const ReloadCase& c = GetParam();
    for (int i = 0; i < c.partsWonBefore; ++i) {
        controller->WinSequenceStart();
        Seconds(2.0f);
    }
    if (c.lose) controller->LoseSequenceStart();
    else controller->WinSequenceStart();
    Seconds(0.5f);
    events.clear();
    loader->OnClickedInGameRestartButton();
    // Longer than any of the pauses, so an old sequence that survived the restart would have added
    // its event by now.
    Seconds(5.0f);
    EXPECT_EQ(events, Events{"TwoParts:part0"});
    EXPECT_EQ(controller->CurrentLevelPartIndex(), 0);
    EXPECT_EQ(GameManager::CurrentState(), GameState::InGame);
    // The new level plays normally afterwards.
    controller->WinSequenceStart();
    // The list was not cleared after the restart, so part0 is still its first entry.
    Seconds(2.0f);
    EXPECT_EQ(events, (Events{"TwoParts:part0", "TwoParts:won0", "TwoParts:part1"}));
}

INSTANTIATE_TEST_SUITE_P(Pauses, LevelControllerReloadTest,
                         ::testing::Values(ReloadCase{"BetweenParts", 0, false}, ReloadCase{"BeforeCleared", 1, false},
                                           ReloadCase{"BeforeFailed", 0, true},
                                           ReloadCase{"FailedOnLastPart", 1, true}),
                         [](const ::testing::TestParamInfo<ReloadCase>& info) { return std::string(info.param.name); });

// Cancelling does not depend on the restart button: one second into the pause another level is
// loaded, and TwoParts:part1 never arrives.
TEST_F(LevelControllerTest, LoadingAnotherLevelAlsoCancelsThePause) {
    controller->WinSequenceStart();
    Seconds(1.0f);
    loader->LoadLevel(onePart);
    Seconds(5.0f);
    EXPECT_EQ(events, (Events{"TwoParts:won0", "OnePart:part0"}));
}

// After the error, win and loss reports and the P key are all ignored. Not even "block-input" is
// recorded, and the game stays in play.
TEST_F(LevelControllerTest, LevelWithoutPartsIsReportedAndNothingStarts) {
    loader->LoadLevel(noParts);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Level 'NoParts' has no level parts to play"));
    EXPECT_EQ(controller->LevelPartCount(), 0);
    EXPECT_EQ(controller->CurrentLevelPartData(), nullptr);
    controller->WinSequenceStart();
    controller->LoseSequenceStart();
    Press(Key::P);
    Seconds(5.0f);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(GameManager::CurrentState(), GameState::InGame);
}

// The old pause has to be dropped before the new level is turned down for having no parts;
// otherwise TwoParts:part1 would still appear.
TEST_F(LevelControllerTest, LevelWithoutPartsCancelsThePreviousLevelsPause) {
    controller->WinSequenceStart();
    loader->LoadLevel(noParts);
    Seconds(5.0f);
    EXPECT_EQ(events, Events{"TwoParts:won0"});
}

// F shows the feedback picture, P moves on one part and Return clears the level. The keys bypass
// the win sequence, so no won event is recorded.
TEST_F(LevelControllerTest, DeveloperKeys) {
    Press(Key::F);
    EXPECT_EQ(events, Events{"feedback"});
    Press(Key::P);  // next part at once, no effect, no pause
    EXPECT_EQ(events, (Events{"feedback", "TwoParts:part1"}));
    Press(Key::P);  // after the last part: cleared
    EXPECT_EQ(events, (Events{"feedback", "TwoParts:part1", "TwoParts:cleared"}));
    EXPECT_EQ(PlayedEffects(), "none");
    EXPECT_EQ(GameManager::CurrentState(), GameState::EndWin);

    events.clear();
    // The keys work only in play, so the Return below also shows that this restart has left the
    // EndWin state.
    loader->OnClickedEndGameRestartButton();
    Press(Key::Return);
    EXPECT_EQ(events, (Events{"TwoParts:part0", "TwoParts:cleared"}));
    EXPECT_EQ(controller->CurrentLevelPartIndex(), 0);  // Return announces without moving on
}

// Goes through three states outside play and presses all keys in each; none may announce anything
// or move the part index.
TEST_F(LevelControllerTest, DeveloperKeysOnlyWorkInPlay) {
    for (GameState state : {GameState::EndWin, GameState::EndLose, GameState::Home}) {
        SCOPED_TRACE(std::string(GameStateName(state)));
        // Raising the announcement by hand is enough to bring the manager to the end state, with
        // no win sequence and no pause.
        if (state == GameState::EndWin) LevelController::LevelClearedPostDelay.Raise(twoParts, controller);
        if (state == GameState::EndLose) LevelController::LevelFailedPostDelay.Raise(twoParts, controller);
        if (state == GameState::Home) {
            // The Home button's handler, reached through the manager as the button will.
            struct Home : GameManager {
                // Deriving from GameManager makes SetGameState reachable from here; no Home object
                // is ever created.
                static void Go() { SetGameState(GameState::Home); }
            };
            Home::Go();
        }
        // Ends the test if the state was not reached, since the key checks below would then say
        // nothing. The clear that follows removes the entry left by the raised event.
        ASSERT_EQ(GameManager::CurrentState(), state);
        events.clear();
        for (Key key : {Key::Return, Key::F, Key::P}) Press(key);
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(controller->CurrentLevelPartIndex(), 0);
    }
}

// Return ends the level; a P pressed in the same frame finds the game no longer in play.
TEST_F(LevelControllerTest, KeysOfOneFrameAreTestedInOrderAgainstTheState) {
    // P is queued first, yet Return takes effect first: the order comes from the controller's own
    // checks and not from the queue. If P had counted, the index would be 1.
    engine::Input::QueueKeyDown(Key::P);
    engine::Input::QueueKeyDown(Key::Return);
    loop.Step();
    EXPECT_EQ(events, Events{"TwoParts:cleared"});
    EXPECT_EQ(controller->CurrentLevelPartIndex(), 0);
}

// The second controller is added to an inactive object, so it is refused at activation. Its whole
// object is destroyed, and Instance still gives the first controller.
TEST_F(LevelControllerTest, SecondControllerIsRefusedAndTheFirstKeepsPlaying) {
    engine::GameObject* late = scene.CreateObject("Late");
    late->SetActive(false);
    late->AddComponent<TestLevelController>();
    late->SetActive(true);
    EXPECT_TRUE(late->IsDestroyed());
    EXPECT_EQ(LevelController::Instance(), controller);
    loop.Step();
    loader->LoadLevel(onePart);
    // Exactly one entry: a refused controller that still listened for loads would have added a
    // second.
    EXPECT_EQ(events, Events{"OnePart:part0"});
}

// A load that arrives while the controller is disabled changes nothing in it: no part starts and
// TwoParts remains its current level.
TEST_F(LevelControllerTest, DisabledControllerIgnoresLoads) {
    controller->SetEnabled(false);
    loader->LoadLevel(threeParts);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(controller->CurrentLevelData(), twoParts);
}

}  // namespace
