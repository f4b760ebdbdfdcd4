// The interface's buttons: each class announces its presses to the whole game, the managers act
// on them (home, restart, continue), the daily-puzzle button names its date in the player's
// locale, and a labelled button finds its label.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/data/LevelData.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/level/GameManager.h"
#include "framework/level/LevelLoader.h"
#include "framework/level/RandomManager.h"
#include "framework/ui/ButtonWithText.h"
#include "framework/ui/CallbackButtons.h"
#include "framework/ui/LevelSelectorButton.h"
#include "framework/ui/PlayDailyPuzzleButton.h"
#include "framework/ui/StartPlayingButton.h"
#include "support/UiTestKit.h"

using namespace _LMR;
using engine::LogLevel;

namespace {

class ButtonTest : public uitest::UiTest {
public:
    // Public because the functions built by Row call it from outside the class.
    template <typename T>
    T* MakeButton(const std::string& name) {
        engine::GameObject& o = UiObject(name)->gameObject();
        o.AddComponent<engine::Button>();
        return o.AddComponent<T>();
    }

protected:
    // Raises the click event itself, so no pointer or layout is involved. The tests call it after
    // the first frame or scene.Begin(), once the components have started.
    static void Press(engine::Component* button) { button->GetComponent<engine::Button>()->OnClick().Raise(); }
};

// Every class-wide button: how to make one, and how to count what its event announced.
struct ButtonClass {
    const char* name;
    // Takes the running test as an argument, because the rows are built outside any test and
    // cannot hold one.
    std::function<engine::Component*(ButtonTest&, const std::string&)> make;
    // Keeps a reference to the caller's count, so the count must live until the last press.
    std::function<void(int&)> listen;
};

// Turns the type T into plain functions, so that one parameterised test can serve classes whose
// Clicked events are separate statics.
template <typename T>
ButtonClass Row(const char* name) {
    return ButtonClass{name,
                       [](ButtonTest& t, const std::string& n) -> engine::Component* { return t.MakeButton<T>(n); },
                       [](int& count) { T::Clicked.Subscribe([&count] { ++count; }); }};
}

class ClassWideButtonTest : public ButtonTest, public ::testing::WithParamInterface<ButtonClass> {};

TEST_P(ClassWideButtonTest, EveryButtonOfAClassRaisesTheSameEventOncePerPress) {
    uitest::TestGameManager* game = AddGameManager();
    engine::Component* onWinPage = GetParam().make(*this, "OnWinPage");
    engine::Component* onLosePage = GetParam().make(*this, "OnLosePage");
    Frames(1);
    game->SetGameState(GameState::EndWin);  // a state in which every class answers

    Press(onWinPage);  // nobody listens yet: nothing happens, nothing breaks
    int count = 0;
    GetParam().listen(count);
    Press(onWinPage);
    Press(onLosePage);
    // One for each button: the press made before anyone listened is not delivered afterwards.
    EXPECT_EQ(count, 2);
}

// The last argument names the cases after ButtonClass::name, which must therefore be unique and
// made of letters, digits or underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Classes, ClassWideButtonTest,
                         ::testing::Values(Row<GoHomeButton>("GoHome"), Row<InGameRestartButton>("InGameRestart"),
                                           Row<EndGameRestartButton>("EndGameRestart"),
                                           Row<EndGameContinueButton>("EndGameContinue"),
                                           Row<ParametersButton>("Parameters")),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, AButtonClassBringsItsUiButtonWhenTheObjectHasNone) {
    engine::GameObject& o = UiObject("Bare")->gameObject();
    auto* button = o.AddComponent<GoHomeButton>();
    scene.Begin();
    // The test added no Button, so the one found after the scene begins was brought by
    // GoHomeButton itself.
    ASSERT_NE(button->GetButton(), nullptr);
    EXPECT_EQ(button->GetButton(), o.GetComponent<engine::Button>());
    int count = 0;
    GoHomeButton::Clicked.Subscribe([&count] { ++count; });
    button->GetButton()->OnClick().Raise();
    EXPECT_EQ(count, 1);
}

TEST_F(ButtonTest, TheEndPagesRestartIsIgnoredInPlayWhileTheInGameRestartWorksInEveryState) {
    uitest::TestGameManager* game = AddGameManager();
    auto* endRestart = MakeButton<EndGameRestartButton>("EndRestart");
    auto* inGameRestart = MakeButton<InGameRestartButton>("InGameRestart");
    int endCount = 0, inGameCount = 0;
    EndGameRestartButton::Clicked.Subscribe([&] { ++endCount; });
    InGameRestartButton::Clicked.Subscribe([&] { ++inGameCount; });
    Frames(1);
    ASSERT_EQ(GameManager::CurrentState(), GameState::InGame);

    const GameState states[] = {GameState::InGame, GameState::EndWin, GameState::EndLose, GameState::Home};
    // The end page's restart counts nothing in the first state, InGame, and one more in each of
    // the three that follow.
    const int expectedEnd[] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i) {
        if (GameManager::CurrentState() != states[i]) game->SetGameState(states[i]);
        Press(endRestart);
        Press(inGameRestart);
        EXPECT_EQ(endCount, expectedEnd[i]) << GameStateName(states[i]);
        EXPECT_EQ(inGameCount, i + 1) << GameStateName(states[i]);
    }
}

// --- The managers act on the buttons -----------------------------------------------------------

class ButtonFlowTest : public ButtonTest {
protected:
    void SetUp() override {
        // The base resets the process-wide state, so it runs before anything is subscribed here.
        ButtonTest::SetUp();
        for (int i = 0; i < 3; ++i) {
            levels.push_back(std::make_unique<LevelData>("Level" + std::to_string(i + 1)));
            // The container gets plain pointers; levels keeps the ownership, so it must outlast
            // the container's use.
            main.levels.push_back(levels.back().get());
        }
        game = AddGameManager();
        scene.CreateObject("RandomManager")->AddComponent<RandomManager>();
        loader = scene.CreateObject("LevelLoader")->AddComponent<LevelLoader>();
        loader->mainLevelsContainer = &main;
        // Subscribed before the first frame, so the level the loader opens at the start is the
        // first entry in loads.
        LevelLoader::OnLoadLevelData.Subscribe([this](const LevelData* l) { loads.push_back(l); });
    }
    int Index() const { return LevelLoader::GlobalLevelIndex(); }

    std::vector<std::unique_ptr<LevelData>> levels;
    LevelDataContainer main;
    uitest::TestGameManager* game = nullptr;
    LevelLoader* loader = nullptr;
    std::vector<const LevelData*> loads;
};

TEST_F(ButtonFlowTest, ContinueMovesToTheNextLevelAndSavesIt) {
    auto* next = MakeButton<EndGameContinueButton>("Continue");
    Frames(1);
    ASSERT_EQ(loads.size(), 1u);
    game->SetGameState(GameState::EndWin);
    Press(next);
    EXPECT_EQ(Index(), 1);
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads.back(), main.levels[1]);
    EXPECT_EQ(GameManager::CurrentState(), GameState::InGame);
    // Read from the store rather than from the loader, to prove that the new index was saved.
    EXPECT_EQ(engine::PrefsStore::Instance().GetInt("GlobalLevelIndex", -1), 1);
}

TEST_F(ButtonFlowTest, BothRestartsLoadTheSameLevelAgainWithoutMovingOn) {
    // Stored before the first frame, so the loader opens main.levels[2]. An index other than 0
    // shows that a restart neither moves on nor goes back to the first level.
    engine::PrefsStore::Instance().SetInt("GlobalLevelIndex", 2);
    auto* endRestart = MakeButton<EndGameRestartButton>("EndRestart");
    auto* inGameRestart = MakeButton<InGameRestartButton>("InGameRestart");
    Frames(1);
    game->SetGameState(GameState::EndLose);
    Press(endRestart);
    EXPECT_EQ(GameManager::CurrentState(), GameState::InGame);
    Press(endRestart);  // back in play: ignored
    Press(inGameRestart);
    // The opening load and two restarts; the press made back in play adds none.
    ASSERT_EQ(loads.size(), 3u);
    for (const LevelData* l : loads) EXPECT_EQ(l, main.levels[2]);
    EXPECT_EQ(Index(), 2);
}

TEST_F(ButtonFlowTest, HomeTakesTheGameToTheHomeScreenAndTheManagersStopListeningWhenDisabled) {
    auto* home = MakeButton<GoHomeButton>("Home");
    auto* next = MakeButton<EndGameContinueButton>("Continue");
    Frames(1);
    Press(home);
    EXPECT_EQ(GameManager::CurrentState(), GameState::Home);

    // From this state both buttons would show an effect if still heard: Home would change the
    // state, and Continue would load a second level and raise the index.
    game->SetGameState(GameState::EndWin);
    game->SetEnabled(false);
    loader->SetEnabled(false);
    Press(home);
    Press(next);
    EXPECT_EQ(GameManager::CurrentState(), GameState::EndWin);
    EXPECT_EQ(loads.size(), 1u);
    EXPECT_EQ(Index(), 0);
}

// --- Buttons wired by themselves ---------------------------------------------------------------

TEST_F(ButtonTest, ALevelSelectorButtonAnnouncesItsOffsetOneUnlessSetOtherwise) {
    auto* plain = MakeButton<LevelSelectorButton>("Plain");
    auto* skip = MakeButton<LevelSelectorButton>("Skip");
    // A negative value shows that the offset is passed on as it stands.
    skip->indexOffset = -3;
    std::vector<int> offsets;
    LevelSelectorButton::OnClick.Subscribe([&](int offset) { offsets.push_back(offset); });
    scene.Begin();
    Press(plain);
    Press(skip);
    EXPECT_EQ(offsets, (std::vector<int>{1, -3}));
}

TEST_F(ButtonTest, AStartPlayingButtonAnnouncesEachPress) {
    auto* play = MakeButton<StartPlayingButton>("Play");
    int count = 0;
    StartPlayingButton::OnClicked.Subscribe([&] { ++count; });
    scene.Begin();
    Press(play);
    Press(play);
    EXPECT_EQ(count, 2);
}

class DailyPuzzleTest : public ButtonTest {
protected:
    void TearDown() override {
        // std::locale::global is process-wide, so a locale set by one of these tests would
        // otherwise shape the dates in tests that run later.
        std::locale::global(std::locale::classic());
        ButtonTest::TearDown();
    }
    PlayDailyPuzzleButton* Make() {
        auto* daily = MakeButton<PlayDailyPuzzleButton>("Daily");
        label = daily->gameObject().AddComponent<engine::Text>();
        label->SetText("Daily puzzle");
        daily->text = label;
        PlayDailyPuzzleButton::Clicked.Subscribe([this](const DateTime& d) { dates.push_back(d); });
        scene.Begin();
        return daily;
    }
    engine::Text* label = nullptr;
    std::vector<DateTime> dates;
};

TEST_F(DailyPuzzleTest, BeforeAnyDateItAnnouncesTheZeroDateAndKeepsItsLabel) {
    Press(Make());
    ASSERT_EQ(dates.size(), 1u);
    // A press before UpdateDate carries a default DateTime, whose year is 1, not 0.
    EXPECT_EQ(dates[0], DateTime{});
    EXPECT_EQ(dates[0].year, 1);
    EXPECT_EQ(label->GetText(), "Daily puzzle");
}

TEST_F(DailyPuzzleTest, ADateBecomesTheLabelInTheShortPatternAndThePayloadOfTheNextPress) {
    PlayDailyPuzzleButton* daily = Make();
    // The time of day is left out of the label but has to survive in the payload, since the whole
    // DateTime is compared below.
    const DateTime day{2024, 3, 7, 9, 30, 0};
    daily->UpdateDate(day);
    EXPECT_EQ(label->GetText(), "Play 03/07/24");  // the classic locale's short date
    Press(daily);
    ASSERT_EQ(dates.size(), 1u);
    EXPECT_EQ(dates[0], day);
}

// A locale whose short date is day.month.year, as a German player's would be.
class DayFirstDates : public std::time_put<char> {
protected:
    // std::time_put calls this for each conversion in a pattern; a format other than x shows up as
    // a question mark in the label. tm_mon counts from 0 and tm_year from 1900, so 7 March 2024
    // arrives as 7, 2 and 124 and comes out as 7.3.2024.
    iter_type do_put(iter_type out, std::ios_base&, char_type, const std::tm* t, char format, char) const override {
        const std::string s = format == 'x' ? std::to_string(t->tm_mday) + "." + std::to_string(t->tm_mon + 1) + "." +
                                                  std::to_string(t->tm_year + 1900)
                                            : std::string("?");
        for (char c : s) *out++ = c;
        return out;
    }
};

TEST_F(DailyPuzzleTest, TheDateFollowsThePlayersLocale) {
    PlayDailyPuzzleButton* daily = Make();
    // DayFirstDates inherits the id of std::time_put<char>, so it replaces the classic facet
    // instead of standing beside it. The locale owns the facet and deletes it, which is why no
    // delete appears. It is set after the button has begun, so the format must be chosen when the
    // date is updated.
    std::locale::global(std::locale(std::locale::classic(), new DayFirstDates));
    daily->UpdateDate(DateTime{2024, 3, 7});
    EXPECT_EQ(label->GetText(), "Play 7.3.2024");
}

TEST_F(ButtonTest, ALabelledButtonFindsItsOwnTextOrElseOneBelowIt) {
    engine::GameObject& own = UiObject("Own")->gameObject();
    auto* ownText = own.AddComponent<engine::Text>();
    auto* ownButton = own.AddComponent<ButtonWithText>();

    engine::GameObject& parent = UiObject("Parent")->gameObject();
    auto* childButton = parent.AddComponent<ButtonWithText>();
    // Two levels below the button's object, with Middle holding no text: the search must go past
    // direct children.
    engine::GameObject& deep = UiObject("Deep", &UiObject("Middle", &parent.transform())->transform())->gameObject();
    auto* deepText = deep.AddComponent<engine::Text>();

    scene.Begin();
    ownButton->SetText("Continue");
    childButton->SetText("Try again");
    EXPECT_EQ(ownText->GetText(), "Continue");
    EXPECT_EQ(deepText->GetText(), "Try again");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ButtonTest, ALabelledButtonWithoutAnyTextSaysSo) {
    UiObject("Mute")->gameObject().AddComponent<ButtonWithText>();
    scene.Begin();
    // Beginning the scene is enough to log this; no press or SetText is needed.
    EXPECT_TRUE(log.Contains(
        LogLevel::Error, "ButtonWithText on 'Mute': no Text component found in this object or any of its children."));
}

TEST_F(ButtonTest, ALabelledButtonIsStillAButton) {
    engine::GameObject& o = UiObject("Next")->gameObject();
    o.AddComponent<engine::Text>();
    // ButtonWithText is itself a Button, so the class added after it has to adopt it instead of
    // bringing a second one; hence the order.
    auto* withText = o.AddComponent<ButtonWithText>();
    auto* next = o.AddComponent<EndGameContinueButton>();
    int count = 0;
    EndGameContinueButton::Clicked.Subscribe([&] { ++count; });
    scene.Begin();
    EXPECT_EQ(next->GetButton(), withText);
    withText->OnClick().Raise();
    EXPECT_EQ(count, 1);
}

}  // namespace
