// Reminders scheduled when the player leaves (texts, order, title, delays) and the analytics
// report of every level part ("{global index}_{part}_{level}").
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/services/Paths.h"
#include "engine/services/Services.h"
#include "framework/data/LevelData.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/data/LevelPartData.h"
#include "framework/data/NotificationSettings.h"
#include "framework/feedback/MarrowCaller.h"
#include "framework/feedback/NotificationsManager.h"
#include "framework/level/GameManager.h"
#include "framework/level/LevelController.h"
#include "framework/level/LevelLoader.h"
#include "framework/level/RandomManager.h"
#include "framework/utils/Collections.h"

using namespace _LMR;
using engine::RecordingAnalytics;
using engine::RecordingNotifications;

namespace {

// Seconds in an hour, since the recorded delays are in seconds: 23.5 hours are 84600.
constexpr double kHour = 3600.0;

// Lets a NotificationsManager run in a small scene while a recorder takes the calls it makes to
// the notification service. Tests change the settings, call Build, send focus changes and then
// read the recorder.
class NotificationsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        engine::Paths::SetProductName("Stack Parade");
        // The recorder has to be in place before Build, because the manager initialises the
        // service in its first frame and that call is counted.
        reminders = &engine::Services::RecordNotifications();
        settings.notificationTexts = {"Your stacks miss you", "A new level waits", "Come back and match",
                                      "The parade goes on", "Three in a row?"};
    }
    void TearDown() override { engine::ResetProcessState(); }

    NotificationsManager* Build() {
        manager = scene.CreateObject("Notifications")->AddComponent<NotificationsManager>();
        // Must be set before the step below, as the texts are copied during it. For the same
        // reason a test that wants other texts changes the settings before it calls Build.
        manager->notificationSettings = &settings;
        loop.Step();  // Awake (the copy of the texts, the first initialise) runs as the scene begins
        return manager;
    }

    // The order the manager's next shuffle gives, worked out from the same clock seed.
    std::vector<std::string> NextOrder(std::vector<std::string> texts) const {
        // The seed depends on the clock, so call this at the same frame as the focus change it
        // predicts, with no step between the two.
        engine::SystemRandom random(Collections::ClockSeed());
        // Shuffles the by-value parameter, so the caller's list keeps its order.
        Collections::Shuffle(texts, random);
        return texts;
    }

    static std::vector<std::string> Texts(const std::vector<RecordingNotifications::Call>& calls) {
        std::vector<std::string> texts;
        for (const auto& c : calls) texts.push_back(c.text);
        return texts;
    }

    // Declared before the scene so that it is destroyed after it: the manager in the scene holds a
    // plain pointer to these settings.
    NotificationSettings settings{"NotificationSettings"};
    RecordingNotifications* reminders = nullptr;
    engine::ManualClock clock{60.0f};
    engine::Scene scene;
    // Built from the scene and the clock, so it has to be declared after both.
    engine::FrameLoop loop{scene, clock};
    NotificationsManager* manager = nullptr;
};

TEST_F(NotificationsManagerTest, CopiesTheTextsAndInitialisesTheServiceWhenCreated) {
    Build();
    EXPECT_EQ(reminders->InitializeCount(), 1);
    // Starting up must not schedule anything; reminders come when focus is lost.
    EXPECT_TRUE(reminders->Scheduled().empty());
    EXPECT_EQ(manager->NotificationsTexts(), settings.notificationTexts);

    settings.notificationTexts.push_back("Added later");  // the manager keeps its own copy
    EXPECT_EQ(manager->NotificationsTexts().size(), 5u);
}

TEST_F(NotificationsManagerTest, LeavingSchedulesEveryTextAtGrowingDelaysInAShuffledOrder) {
    Build();
    // Moves the clock on, so the shuffle is not tested just at its starting time.
    loop.StepFrames(37);
    const std::vector<std::string> expectedOrder = NextOrder(settings.notificationTexts);

    scene.SendApplicationFocus(false);

    const auto scheduled = reminders->Scheduled();
    ASSERT_EQ(scheduled.size(), 5u);
    EXPECT_EQ(Texts(scheduled), expectedOrder);
    for (size_t i = 0; i < scheduled.size(); ++i) {
        EXPECT_EQ(scheduled[i].title, "Stack Parade");
        // The delay grows with the position in the shuffled list, counted from one: the first
        // reminder comes after 23.5 hours and the fifth after 117.5 hours, or 423000 seconds.
        EXPECT_NEAR(scheduled[i].delaySeconds, 23.5 * kHour * static_cast<double>(i + 1), 1e-6) << i;
    }
    // The manager shuffles its own list in place, so reading it back gives the order that was
    // scheduled.
    EXPECT_EQ(manager->NotificationsTexts(), expectedOrder);
}

TEST_F(NotificationsManagerTest, ThreeTextsWithTheInitialSettingsComeAfter23AndAHalf47And70AndAHalfHours) {
    settings.notificationTexts = {"a", "b", "c"};
    Build();
    scene.SendApplicationFocus(false);
    const auto scheduled = reminders->Scheduled();
    ASSERT_EQ(scheduled.size(), 3u);
    EXPECT_NEAR(scheduled[0].delaySeconds, 23.5 * kHour, 1e-6);
    EXPECT_NEAR(scheduled[1].delaySeconds, 47.0 * kHour, 1e-6);
    EXPECT_NEAR(scheduled[2].delaySeconds, 70.5 * kHour, 1e-6);
    // The delays belong to positions and not to texts. Sorting removes the shuffle and leaves the
    // question of whether each text was scheduled once.
    std::vector<std::string> texts = Texts(scheduled);
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(NotificationsManagerTest, SettingsTitleAndSpacingAreUsedWhenTheProductNameIsOff) {
    settings.useProductNameAsTitle = false;
    settings.notificationTitle = "Stacks!";
    // With 2 hours between them the five reminders come after 7200, 14400, 21600, 28800 and 36000
    // seconds.
    settings.delayBetweenNotificationsInHours = 2.0f;
    Build();
    scene.SendApplicationFocus(false);
    const auto scheduled = reminders->Scheduled();
    ASSERT_EQ(scheduled.size(), 5u);
    for (size_t i = 0; i < scheduled.size(); ++i) {
        EXPECT_EQ(scheduled[i].title, "Stacks!");
        EXPECT_NEAR(scheduled[i].delaySeconds, 2.0 * kHour * static_cast<double>(i + 1), 1e-6);
    }
}

TEST_F(NotificationsManagerTest, LeavingTwiceSchedulesTheFullSetTwiceEachTimeShuffledAgain) {
    Build();
    loop.StepFrames(5);
    // Taken before the focus change, while the manager's list is still in the order of the
    // settings.
    const auto firstOrder = NextOrder(settings.notificationTexts);
    scene.SendApplicationFocus(false);
    loop.StepFrames(90);
    // The second shuffle starts from the result of the first, so predicting it from the settings
    // would give the wrong order.
    const auto secondOrder = NextOrder(firstOrder);  // the manager reshuffles its own list
    scene.SendApplicationFocus(false);

    const auto scheduled = Texts(reminders->Scheduled());
    ASSERT_EQ(scheduled.size(), 10u);
    EXPECT_EQ(std::vector<std::string>(scheduled.begin(), scheduled.begin() + 5), firstOrder);
    EXPECT_EQ(std::vector<std::string>(scheduled.begin() + 5, scheduled.end()), secondOrder);
    // Five texts have 120 possible orders, so two shuffles can in principle agree. This check
    // relies on the two seeds giving different ones; keep that in mind when changing the frame
    // counts.
    EXPECT_NE(firstOrder, secondOrder);
}

TEST_F(NotificationsManagerTest, ComingBackInitialisesTheServiceAgainAndDropsPendingReminders) {
    Build();
    scene.SendApplicationFocus(false);
    ASSERT_EQ(reminders->Pending().size(), 5u);

    scene.SendApplicationFocus(true);

    // One initialisation from the first frame and one from regaining focus.
    EXPECT_EQ(reminders->InitializeCount(), 2);
    EXPECT_TRUE(reminders->Pending().empty());
    // The recorder's list of scheduled calls is a history and keeps its five entries, while the
    // pending list above it is emptied.
    EXPECT_EQ(reminders->Scheduled().size(), 5u);  // coming back schedules nothing
}

TEST_F(NotificationsManagerTest, NoTextsMeansNothingIsScheduled) {
    // Has to come before Build, or the manager would already hold its copy of the five texts.
    settings.notificationTexts.clear();
    Build();
    scene.SendApplicationFocus(false);
    EXPECT_TRUE(reminders->Scheduled().empty());
}

TEST_F(NotificationsManagerTest, WithoutSettingsItWarnsOnceAndSchedulesNothing) {
    engine::LogCapture log;
    // Does not use Build, because that would assign the settings this test leaves out.
    manager = scene.CreateObject("Notifications")->AddComponent<NotificationsManager>();
    loop.Step();
    scene.SendApplicationFocus(false);
    EXPECT_TRUE(reminders->Scheduled().empty());
    EXPECT_EQ(reminders->InitializeCount(), 1);
    // The count covers both the first frame and the loss of focus, so a warning from each of them
    // would fail here. The service is still initialised once without settings.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

// Of the three calls the last one changes nothing, and the remaining texts keep the order in which
// they were first added.
TEST(NotificationSettingsTest, AddNotificationSkipsATextAlreadyListed) {
    NotificationSettings settings("NotificationSettings");
    settings.AddNotification("Hello");
    settings.AddNotification("Again");
    settings.AddNotification("Hello");
    EXPECT_EQ(std::vector<std::string>(settings.NotificationTexts().begin(), settings.NotificationTexts().end()),
              (std::vector<std::string>{"Hello", "Again"}));
}

// --- analytics --------------------------------------------------------------------------------

struct DataStringCase {
    int globalIndex;
    int localIndex;
    const char* levelName;
    const char* expected;
};

class MarrowDataStringTest : public ::testing::TestWithParam<DataStringCase> {};

TEST_P(MarrowDataStringTest, JoinsGlobalIndexPartIndexAndLevelName) {
    const DataStringCase& c = GetParam();
    LevelData level(c.levelName);
    EXPECT_EQ(MarrowCaller::DataString(c.globalIndex, c.localIndex, &level), c.expected);
}

// The last row has an underscore in the level name itself, so whoever splits such a string may cut
// at the first two underscores and no further.
INSTANTIATE_TEST_SUITE_P(Names, MarrowDataStringTest,
                         ::testing::Values(DataStringCase{12, 0, "Level13", "12_0_Level13"},
                                           DataStringCase{12, 1, "Level13", "12_1_Level13"},
                                           DataStringCase{0, 0, "Level1", "0_0_Level1"},
                                           DataStringCase{140, 3, "Proc_2", "140_3_Proc_2"}));

// A missing level is accepted, and the separator before the name stays. As a plain TEST it runs
// once, outside the "Names" rows.
TEST(MarrowDataStringTest, NoLevelLeavesTheNameEmpty) { EXPECT_EQ(MarrowCaller::DataString(5, 1, nullptr), "5_1_"); }

// The caller in a scene with the real level flow: loading a level starts part 0, a won part
// reports and starts the next one.
class MarrowCallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        analytics = &engine::Services::RecordAnalytics();
        // Two levels with two parts each, named from "Level1_0" to "Level2_1".
        for (const char* name : {"Level1", "Level2"}) {
            auto level = std::make_unique<LevelData>(name);
            for (int i = 0; i < 2; ++i) {
                parts.push_back(std::make_unique<LevelPartData>(fmt::format("{}_{}", name, i)));
                // Levels and the container hold plain pointers, while the two vectors of the
                // fixture own the objects.
                level->levelParts.push_back(parts.back().get());
            }
            // The pointer stays valid after the move below, which hands over ownership without
            // moving the level object itself.
            main.levels.push_back(level.get());
            levels.push_back(std::move(level));
        }
        // Saved before the first step, because the loader picks its level then. Index 1 selects
        // the second entry, "Level2".
        engine::PrefsStore::Instance().SetInt(LevelLoader::kGlobalLevelIndexKey, 1);

        scene.CreateObject("GameManager")->AddComponent<GameManager>();
        scene.CreateObject("RandomManager")->AddComponent<RandomManager>();
        loader = scene.CreateObject("LevelLoader")->AddComponent<LevelLoader>();
        loader->mainLevelsContainer = &main;
        controller = scene.CreateObject("LevelController")->AddComponent<LevelController>();
        // At ten frames a second this pause lasts ten frames, so the twelve steps in the win test
        // get past it.
        controller->waitBeforeNextLevelPart = 1.0f;
        caller = scene.CreateObject("Marrow")->AddComponent<MarrowCaller>();
    }
    void TearDown() override { engine::ResetProcessState(); }

    RecordingAnalytics* analytics = nullptr;
    // The level data is declared before the scene and so outlives the components that point to it.
    std::vector<std::unique_ptr<LevelData>> levels;
    std::vector<std::unique_ptr<LevelPartData>> parts;
    LevelDataContainer main{"MainLevels"};
    engine::ManualClock clock{10.0f};
    engine::Scene scene;
    engine::FrameLoop loop{scene, clock};
    LevelLoader* loader = nullptr;
    LevelController* controller = nullptr;
    MarrowCaller* caller = nullptr;
};

TEST_F(MarrowCallerTest, SaysItIsThereOnItsFirstFrame) {
    engine::LogCapture log;
    loop.Step();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Marrow detected, will be firing events."));
    EXPECT_EQ(log.CountText("Marrow detected, will be firing events."), 1);
}

TEST_F(MarrowCallerTest, EveryPartStartIsReportedUnderTheGlobalIndexThePartAndTheLevel) {
    loop.Step();  // the saved level (index 1, "Level2") loads and its first part starts
    EXPECT_EQ(analytics->StartedLevels(), (std::vector<std::string>{"1_0_Level2"}));

    controller->WinSequenceStart();
    loop.StepFrames(12);  // the pause before the next part

    EXPECT_EQ(analytics->StartedLevels(), (std::vector<std::string>{"1_0_Level2", "1_1_Level2"}));
    // In order: part 0 started, part 0 finished, part 1 started. The finished event in the middle
    // must carry the same name as the start it belongs to.
    ASSERT_EQ(analytics->Events().size(), 3u);
    const RecordingAnalytics::Event& finished = analytics->Events()[1];
    EXPECT_EQ(finished.kind, RecordingAnalytics::Event::Kind::Finished);
    EXPECT_TRUE(finished.completed);
    EXPECT_EQ(finished.score, 0.0f);
    EXPECT_EQ(finished.levelName, "1_0_Level2");
}

TEST_F(MarrowCallerTest, TheIndexIsReadWhenThePartIsAnnounced) {
    loop.Step();
    // Changes the stored index after the level has loaded. The event then passes "Level1" with
    // part 0, and the report must begin with 7: the index comes from the store at that moment and
    // not from the level passed along.
    engine::PrefsStore::Instance().SetInt(LevelLoader::kGlobalLevelIndexKey, 7);
    LevelController::OnLoadLevelPart.Raise(levels[0].get(), parts[0].get(), 0);
    EXPECT_EQ(analytics->StartedLevels().back(), "7_0_Level1");
}

TEST_F(MarrowCallerTest, AFailedPartIsReportedNotCompleted) {
    loop.Step();
    // Drops the start of part 0, so the single event left comes from losing. No frame is stepped
    // afterwards, so the report has to be made during the call itself.
    analytics->Clear();
    controller->LoseSequenceStart();
    ASSERT_EQ(analytics->Events().size(), 1u);
    const RecordingAnalytics::Event& failed = analytics->Events()[0];
    EXPECT_EQ(failed.kind, RecordingAnalytics::Event::Kind::Finished);
    EXPECT_FALSE(failed.completed);
    EXPECT_EQ(failed.levelName, "1_0_Level2");
}

TEST_F(MarrowCallerTest, ReportsNothingWhileDisabled) {
    loop.Step();
    analytics->Clear();
    caller->SetEnabled(false);
    // The events are static and can be raised without the controller, which isolates the caller's
    // own reaction to being disabled.
    LevelController::OnLoadLevelPart.Raise(levels[0].get(), parts[0].get(), 0);
    LevelController::OnClearLevelPart.Raise(levels[0].get(), parts[0].get(), 0);
    EXPECT_TRUE(analytics->Events().empty());

    caller->SetEnabled(true);
    LevelController::OnLoadLevelPart.Raise(levels[0].get(), parts[0].get(), 1);
    // Exactly one entry is expected: none left over from the disabled time, and no second one from
    // listening twice after being enabled again.
    EXPECT_EQ(analytics->StartedLevels(), (std::vector<std::string>{"1_1_Level1"}));
}

}  // namespace
