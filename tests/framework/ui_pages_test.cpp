// Pages of the interface: how a page is set up, its show and hide transitions frame by frame
// (fades and slides), and the UI manager that shows the page of each game state.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/RawImage.h"
#include "framework/level/GameManager.h"
#include "framework/ui/Scroller.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIPageFade.h"
#include "framework/ui/UIPageSlide.h"
#include "support/GlmPrinters.h"
#include "support/UiTestKit.h"

using namespace _LMR;
using engine::CanvasGroup;
using engine::LogLevel;
using engine::Vec2;

namespace {

// Counts the transition hooks so tests can see when a transition starts and ends.
template <typename Base>
class Probe : public Base {
public:
    int showStarts = 0, showEnds = 0, hideStarts = 0, hideEnds = 0, onShow = 0;

protected:
    // The subscription comes after Base::Awake(), so only an OnShow raised later is counted. The
    // this-> is needed because OnShow belongs to the template parameter's class and would not be
    // looked up there otherwise.
    void Awake() override {
        Base::Awake();
        this->OnShow.Subscribe([this] { ++onShow; });
    }
    void OnShowTransitionStart() override {
        ++showStarts;
        Base::OnShowTransitionStart();
    }
    void OnShowTransitionEnd() override {
        ++showEnds;
        Base::OnShowTransitionEnd();
    }
    void OnHideTransitionStart() override {
        ++hideStarts;
        Base::OnHideTransitionStart();
    }
    void OnHideTransitionEnd() override {
        ++hideEnds;
        Base::OnHideTransitionEnd();
    }
};
using FadePage = Probe<UIPageFade>;
using SlidePage = Probe<UIPageSlide>;

// A UI manager whose current page tests can read.
class TestUiManager : public UIManager {
public:
    // CurrentPage() is called without an object, so the current page belongs to the class and not
    // to one manager. Tests can read it without a pointer to the manager.
    static UIPage* Current() { return CurrentPage(); }
};

// What MakePage() puts on a page's object; the defaults give a complete, opaque page that hides
// itself. Tests name only the fields that differ, and C++ wants such initializers in the order of
// declaration, so moving a field here can break calls such as {.alpha = 0.0f, .hideOnAwake =
// false}.
struct PageParts {
    bool canvas = true;
    bool rectTransform = true;
    bool canvasGroup = true;
    bool canvasEnabled = true;
    float alpha = 1.0f;
    bool hideOnAwake = true;
};

// Tests advance time with Frames() and Seconds(), where a frame is 1/64 s: the default 0.25 s
// transition takes 16 frames, and Seconds(0.125f) is half of it. The durations used are whole
// numbers of frames and exact in binary, so the expected values fall on a frame.
class PageTest : public uitest::UiTest {
protected:
    // The Canvas and CanvasGroup are added before the page component, so they are in place
    // whenever the page looks for them. Without rectTransform a plain object is made under the
    // root instead of a UiObject. hideOnAwake is set after AddComponent(), which is early enough
    // for pages made before scene.Begin().
    template <typename T>
    T* MakePage(const std::string& name, PageParts parts = {}) {
        engine::GameObject* o =
            parts.rectTransform ? &UiObject(name)->gameObject() : scene.CreateObject(name, &Root()->transform());
        if (parts.canvas) o->AddComponent<engine::Canvas>()->SetEnabled(parts.canvasEnabled);
        if (parts.canvasGroup) o->AddComponent<CanvasGroup>()->SetAlpha(parts.alpha);
        T* page = o->AddComponent<T>();
        page->hideOnAwake = parts.hideOnAwake;
        return page;
    }
    static CanvasGroup& Group(UIPage* page) { return *page->GetCanvasGroup(); }
    static void ExpectHidden(UIPage* page) {
        EXPECT_FALSE(page->IsVisible());
        EXPECT_FLOAT_EQ(Group(page).Alpha(), 0.0f);
        EXPECT_FALSE(Group(page).Interactable());
        EXPECT_FALSE(Group(page).BlocksRaycasts());
    }
    static void ExpectVisible(UIPage* page) {
        EXPECT_TRUE(page->IsVisible());
        EXPECT_FLOAT_EQ(Group(page).Alpha(), 1.0f);
        EXPECT_TRUE(Group(page).Interactable());
        EXPECT_TRUE(Group(page).BlocksRaycasts());
    }
};

// --- Set-up -----------------------------------------------------------------------------------

struct MissingPart {
    const char* name;
    PageParts parts;
    const char* error;
};

class PageMissingPartTest : public PageTest, public ::testing::WithParamInterface<MissingPart> {};

TEST_P(PageMissingPartTest, ReportsTheMissingComponentAndLeavesThePageAlone) {
    FadePage* page = MakePage<FadePage>("Broken", GetParam().parts);
    scene.Begin();
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string(GetParam().error) + "Broken"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    page->Show();
    page->Show(true);
    Frames(30);
    EXPECT_EQ(page->onShow, 0);
    EXPECT_EQ(page->showStarts, 0);
    EXPECT_FALSE(page->IsVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Parts, PageMissingPartTest,
    ::testing::Values(MissingPart{"Canvas", {.canvas = false}, "Couldn't get Canvas component on "},
                      MissingPart{
                          "RectTransform", {.rectTransform = false}, "Couldn't get RectTransform component on "},
                      MissingPart{"CanvasGroup", {.canvasGroup = false}, "Couldn't get CanvasGroup component on "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageTest, APageIsHiddenAtOnceWhenCreated) {
    FadePage* page = MakePage<FadePage>("Page");
    scene.Begin();
    ExpectHidden(page);
    EXPECT_EQ(page->hideEnds, 0);  // at once: no transition
    EXPECT_FALSE(page->IsHiding());
}

TEST_F(PageTest, APageKeptAtCreationCountsAsShownOnlyWithItsCanvasOnAndSomeAlpha) {
    FadePage* shown = MakePage<FadePage>("Shown", {.hideOnAwake = false});
    FadePage* transparent = MakePage<FadePage>("Transparent", {.alpha = 0.0f, .hideOnAwake = false});
    FadePage* canvasOff = MakePage<FadePage>("CanvasOff", {.canvasEnabled = false, .hideOnAwake = false});
    scene.Begin();
    // The two pages that fail each lack one condition only, so each condition is tested by itself:
    // one has its canvas on with alpha 0, the other has alpha 1 with its canvas off.
    EXPECT_TRUE(shown->IsVisible());
    EXPECT_FALSE(transparent->IsVisible());
    EXPECT_FALSE(canvasOff->IsVisible());
    // A page that already counts as hidden is not touched by the hide: its input flags stay as set.
    FadePage* untouched = MakePage<FadePage>("Untouched", {.alpha = 0.0f});
    EXPECT_TRUE(Group(untouched).Interactable());
    EXPECT_TRUE(Group(untouched).BlocksRaycasts());
}

TEST_F(PageTest, AnAutoKillAnimationIsReportedAndKeptForReplays) {
    FadePage* page = MakePage<FadePage>("Menu");
    engine::RectTransform* badge = UiObject("Badge", &page->transform());
    auto* animation = badge->gameObject().AddComponent<engine::TweenAnimation>();
    animation->kind = engine::TweenAnimationKind::Scale;
    ASSERT_TRUE(animation->AutoKill());
    scene.Begin();
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "Page 'Menu': the animation on 'Badge' is not allowed to be auto kill. Changing value to false."));
    EXPECT_FALSE(animation->AutoKill());
}

// --- Fade transitions -------------------------------------------------------------------------

TEST_F(PageTest, AFadeShowWaitsThenFadesThenWaitsBeforeCountingAsShown) {
    // Three spans follow each other: 8 frames of delay, 16 of fade and 4 of waiting, 28 in all.
    // They differ in length, so a span used in another's place shows up.
    FadePage* page = MakePage<FadePage>("Page");
    page->SetDelayBeforeShowing(0.125f);
    page->showDuration = 0.25f;
    page->delayBeforeInteractable = 0.0625f;
    scene.Begin();

    page->Show();
    EXPECT_EQ(page->onShow, 1);
    EXPECT_TRUE(Group(page).Interactable()) << "input is taken from the request on";
    EXPECT_TRUE(Group(page).BlocksRaycasts());
    EXPECT_FALSE(page->IsVisible());
    EXPECT_TRUE(page->IsShowing());

    // One frame into the delay the start hook has already run, so it marks the start of the
    // waiting and not of the fade.
    Frames(1);
    EXPECT_EQ(page->showStarts, 1);
    EXPECT_FLOAT_EQ(Group(page).Alpha(), 0.0f);
    // One frame of the delay has passed already, so 7 remain; 7 + 8 = 15 more frames reach frame
    // 16, which is 8 frames into the 16-frame fade, hence alpha 0.5.
    Seconds(0.125f - 1.0f / 64.0f + 0.125f);  // the delay, then half the fade
    EXPECT_NEAR(Group(page).Alpha(), 0.5f, 1e-4f);
    Seconds(0.125f);
    EXPECT_FLOAT_EQ(Group(page).Alpha(), 1.0f);
    EXPECT_FALSE(page->IsVisible()) << "still waiting before counting as shown";
    EXPECT_EQ(page->showEnds, 0);
    Seconds(0.0625f);
    ExpectVisible(page);
    EXPECT_EQ(page->showEnds, 1);
    EXPECT_FALSE(page->IsShowing());
}

TEST_F(PageTest, AFadeFollowsItsEase) {
    FadePage* page = MakePage<FadePage>("Page");
    page->fadeEase = engine::Easing::OutCubic;
    scene.Begin();
    page->Show();
    Seconds(0.125f);
    // Half of the default 0.25 s has passed. OutCubic gives 1 - 0.5^3 = 0.875 there, far enough
    // from a linear fade's 0.5 to show that fadeEase is used.
    EXPECT_NEAR(Group(page).Alpha(), engine::EvaluateEase(engine::Ease::OutCubic, 0.5f), 1e-4f);
}

TEST_F(PageTest, AFadeHideDropsInputFirstAndCountsAsShownUntilItEnds) {
    FadePage* page = MakePage<FadePage>("Page", {.hideOnAwake = false});
    page->SetDelayBeforeHiding(0.0625f);
    scene.Begin();
    ExpectVisible(page);

    page->Hide();
    Frames(1);
    EXPECT_EQ(page->hideStarts, 1);
    EXPECT_FALSE(Group(page).Interactable());
    EXPECT_FALSE(Group(page).BlocksRaycasts());
    EXPECT_TRUE(page->IsVisible());
    // 3 frames of delay are left, then come 8 of the 16 fade frames: frame 12 in all, alpha 0.5.
    // Eight more end the hide.
    Seconds(0.0625f - 1.0f / 64.0f + 0.125f);
    EXPECT_NEAR(Group(page).Alpha(), 0.5f, 1e-4f);
    Seconds(0.125f);
    ExpectHidden(page);
    EXPECT_EQ(page->hideEnds, 1);
}

// The visible state changes only when a transition ends, and these requests are judged by it. A
// Hide() during a show and a Show() during a hide are dropped, not queued, so the earlier request
// wins.
TEST_F(PageTest, RequestsThatCannotChangeTheConditionAreIgnored) {
    FadePage* page = MakePage<FadePage>("Page");
    scene.Begin();
    page->Hide();  // hidden already
    Frames(20);
    EXPECT_EQ(page->hideStarts, 0);

    page->Show();
    page->Hide();  // showing counts as hidden
    Frames(20);
    ExpectVisible(page);
    EXPECT_EQ(page->hideStarts, 0);

    page->Hide();
    Frames(2);
    page->Show();  // hiding counts as shown
    Frames(20);
    ExpectHidden(page);
    EXPECT_EQ(page->onShow, 1);
}

// A show during a show is not dropped, because the page still counts as hidden. The second Show()
// finishes the first within the call: its end hook runs and the page is marked visible before
// another frame passes, and then alpha starts over.
TEST_F(PageTest, ASecondShowDuringAShowEndsTheFirstAndStartsAgain) {
    FadePage* page = MakePage<FadePage>("Page");
    scene.Begin();
    page->Show();
    Seconds(0.125f);
    page->Show();
    EXPECT_EQ(page->onShow, 2);
    EXPECT_EQ(page->showEnds, 1);
    EXPECT_TRUE(page->IsVisible()) << "the first show's end marks the page visible";
    EXPECT_TRUE(page->IsShowing());
    Frames(1);
    EXPECT_EQ(page->showStarts, 2);
    EXPECT_LT(Group(page).Alpha(), 0.1f) << "the new show fades from transparent again";
    Seconds(0.25f);
    ExpectVisible(page);
    EXPECT_EQ(page->showEnds, 2);
}

TEST_F(PageTest, AnImmediateShowIsVisibleAtOnceAndLetsARunningShowFinish) {
    FadePage* page = MakePage<FadePage>("Page");
    scene.Begin();
    page->Show();
    Seconds(0.0625f);
    page->Show(true);
    ExpectVisible(page);
    EXPECT_EQ(page->onShow, 2);
    // The immediate show sets the visible state but does not cancel the running transition, 4 of
    // whose 16 frames have passed. showEnds is 1 at the end, so the immediate show runs no end
    // hook of its own.
    EXPECT_TRUE(page->IsShowing());
    Seconds(0.25f);
    EXPECT_FALSE(page->IsShowing());
    EXPECT_EQ(page->showEnds, 1);
    ExpectVisible(page);
}

TEST_F(PageTest, AnimationsRestartWithAShowAndJumpToTheirEndOnAnImmediateShowOrAHide) {
    FadePage* page = MakePage<FadePage>("Page");
    engine::RectTransform* badge = UiObject("Badge", &page->transform());
    auto* animation = badge->gameObject().AddComponent<engine::TweenAnimation>();
    animation->kind = engine::TweenAnimationKind::Scale;
    animation->endValue = engine::Vec3(2.0f);
    animation->duration = 0.5f;
    animation->ease = engine::Ease::Linear;
    animation->autoPlay = false;
    scene.Begin();

    page->Show(true);
    EXPECT_FLOAT_EQ(badge->transform().LocalScale().x, 2.0f);
    // The page has to be hidden again, since a Show() with a transition is ignored while it counts
    // as shown. The scale is put back to 1 so that a leftover 2 cannot be taken for a result.
    page->Hide(true);
    badge->transform().SetLocalScale(engine::Vec3(1.0f));

    page->Show();
    Seconds(0.25f);
    EXPECT_NEAR(badge->transform().LocalScale().x, 1.5f, 1e-4f) << "replayed from its start";
    // The fade has ended by now, so this Hide() is accepted. No frame runs before the check: the
    // animation is completed within the call.
    page->Hide();
    EXPECT_FLOAT_EQ(badge->transform().LocalScale().x, 2.0f) << "a hide completes it";
}

// --- Slide transitions ------------------------------------------------------------------------

class SlidePageTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        manager = Root()->gameObject().AddComponent<TestUiManager>();
        page = MakePage<SlidePage>("Slide");  // stretched over the canvas
    }
    engine::RectTransform& Rect() { return *page->GetComponent<engine::RectTransform>(); }

    TestUiManager* manager = nullptr;
    SlidePage* page = nullptr;
};

TEST_F(SlidePageTest, TheSlideDistanceIsTheManagersWidthTakenOnce) {
    scene.Begin();
    EXPECT_FLOAT_EQ(UIManager::Width(), 1080.0f);
    engine::Canvas::SetScreenSize(Vec2(2000.0f, 2000.0f));
    EXPECT_FLOAT_EQ(UIManager::Width(), 1080.0f);
}

// Signed factors of the 1080 width: Right enters from -1 * 1080 = -1080 and leaves to +1080, so it
// keeps moving the same way. Up and Down are expected to slide along x as well, entering from
// +1080 and leaving to +1080.
struct SlideCase {
    Direction direction;
    float enterFromX;  // in widths
    float leaveToX;
};

class SlideDirectionTest : public SlidePageTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SlideDirectionTest, ShowMovesInWhileTransparentAndHideMovesOutWhileOpaque) {
    const SlideCase c = GetParam();
    const float width = 1080.0f;
    Rect().SetSizeDelta(Vec2(0.0f, 40.0f));  // the height offset rides along with the slide
    scene.Begin();
    page->SetSlideDirection(c.direction);

    page->Show();
    Frames(1);
    // One frame is 1/64 s of a 0.25 s slide, so 1/16 of the time. The part still to go is 1 -
    // eased, which puts Right at -1080 * (1 - eased).
    const float eased = engine::EvaluateEase(engine::DefaultEase(), 1.0f / 16.0f);
    EXPECT_NEAR(Rect().AnchoredPosition().x, c.enterFromX * width * (1.0f - eased), 1e-2f);
    EXPECT_NEAR(Rect().AnchoredPosition().y, 40.0f * (1.0f - eased), 1e-3f);
    // Frames 2 to 15: the page travels unseen. Frame 16 below puts it in place and makes it opaque
    // in one go, with no fade in between.
    for (int i = 0; i < 14; ++i) {
        Frames(1);
        EXPECT_FLOAT_EQ(Group(page).Alpha(), 0.0f) << "frame " << i;
    }
    Frames(1);
    EXPECT_EQ(Rect().AnchoredPosition(), Vec2(0.0f));
    ExpectVisible(page);

    page->Hide();
    Seconds(0.125f);
    // A hide goes the other way round: the page moves out opaque, and alpha drops only on arrival.
    // At 8 of 16 frames it has covered the eased half of the distance.
    const float half = engine::EvaluateEase(engine::DefaultEase(), 0.5f);
    EXPECT_NEAR(Rect().AnchoredPosition().x, c.leaveToX * width * half, 1e-2f);
    EXPECT_NEAR(Rect().AnchoredPosition().y, 40.0f * half, 1e-3f);
    EXPECT_FLOAT_EQ(Group(page).Alpha(), 1.0f);
    Seconds(0.125f);
    EXPECT_NEAR(Rect().AnchoredPosition().x, c.leaveToX * width, 1e-3f);
    ExpectHidden(page);
}

INSTANTIATE_TEST_SUITE_P(Directions, SlideDirectionTest,
                         ::testing::Values(SlideCase{Direction::Right, -1.0f, 1.0f},
                                           SlideCase{Direction::Left, 1.0f, -1.0f},
                                           SlideCase{Direction::Up, 1.0f, 1.0f},
                                           SlideCase{Direction::Down, 1.0f, 1.0f}));

// --- UI manager -------------------------------------------------------------------------------

class UiManagerTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        // The UI manager's first frame comes before the game manager's (see the order test below).
        manager = Root()->gameObject().AddComponent<TestUiManager>();
        game = AddGameManager();
        home = MakePage<FadePage>("Home");
        inGame = MakePage<FadePage>("InGame");
        win = MakePage<FadePage>("Win");
        lose = MakePage<FadePage>("Lose");
    }
    // Not part of SetUp(), because some tests leave states without a page. It must come before the
    // first frame, when the UI manager looks for the initial page and warns of gaps.
    void MapAll() {
        manager->SetGameStatePage(GameState::Home, home);
        manager->SetGameStatePage(GameState::InGame, inGame);
        manager->SetGameStatePage(GameState::EndWin, win);
        manager->SetGameStatePage(GameState::EndLose, lose);
    }

    uitest::TestGameManager* game = nullptr;
    TestUiManager* manager = nullptr;
    FadePage *home = nullptr, *inGame = nullptr, *win = nullptr, *lose = nullptr;
};

TEST_F(UiManagerTest, TheFirstFrameShowsTheInitialPageAtOnceAndStillPlaysItsFade) {
    MapAll();
    Frames(1);
    ExpectVisible(inGame);
    // OnShow counts requests, immediate ones included: the first frame makes two, one that shows
    // the page at once and one whose fade starts in the next frame. Only one transition comes of
    // them, so showStarts is 1.
    EXPECT_EQ(inGame->onShow, 2);
    EXPECT_EQ(TestUiManager::Current(), inGame);
    for (FadePage* other : {home, win, lose}) ExpectHidden(other);
    Frames(1);
    EXPECT_EQ(inGame->showStarts, 1);
    EXPECT_LT(Group(inGame).Alpha(), 0.1f) << "the fade of the first frame's show replays from transparent";
    Seconds(0.25f);
    ExpectVisible(inGame);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(UiManagerTest, AStateChangeHidesTheOldPageAndShowsTheNewOneTogether) {
    MapAll();
    Seconds(0.5f);
    game->SetGameState(GameState::EndWin);
    // The switch happens inside SetGameState(), before another frame runs: the current page is the
    // new one although the old one is still on screen.
    EXPECT_EQ(TestUiManager::Current(), win);
    EXPECT_EQ(win->onShow, 1);
    Seconds(0.125f);
    EXPECT_NEAR(Group(inGame).Alpha(), 0.5f, 0.05f);
    EXPECT_NEAR(Group(win).Alpha(), 0.5f, 0.05f);
    Seconds(0.125f);
    ExpectHidden(inGame);
    ExpectVisible(win);
}

TEST_F(UiManagerTest, AChangeDuringAShowLeavesBothPagesOnScreen) {
    MapAll();
    Seconds(0.5f);
    game->SetGameState(GameState::EndLose);
    Seconds(0.0625f);
    game->SetGameState(GameState::Home);  // the lose page is still showing: its hide is ignored
    Seconds(0.5f);
    // The manager has one current page. Once that is home, nothing in this test asks the lose page
    // to hide again, so its show runs to the end and it stays.
    ExpectVisible(lose);
    ExpectVisible(home);
    ExpectHidden(inGame);
    EXPECT_EQ(TestUiManager::Current(), home);
}

TEST_F(UiManagerTest, StatesThatShareAPageSwitchWithoutAnyTransition) {
    manager->SetGameStatePage(GameState::Home, home);
    manager->SetGameStatePage(GameState::InGame, inGame);
    manager->SetGameStatePage(GameState::EndWin, inGame);
    manager->SetGameStatePage(GameState::EndLose, inGame);
    Seconds(0.5f);
    // Start-up raises OnShow too, so the count is taken after it and compared, instead of
    // expecting a fixed number.
    const int shows = inGame->onShow;
    game->SetGameState(GameState::EndWin);
    game->SetGameState(GameState::EndLose);
    Seconds(0.5f);
    EXPECT_EQ(inGame->onShow, shows);
    EXPECT_EQ(inGame->hideStarts, 0);
    ExpectVisible(inGame);
}

// Whichever first frame runs first, the game manager's (which enters InGame and so switches
// pages) or the UI manager's, the initial page ends on screen and nothing else does, also when
// the initial state shares its page with other states.
class StartOrderTest : public PageTest, public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(StartOrderTest, TheInitialPageEndsVisibleWhicheverManagerStartsFirst) {
    const auto [gameManagerFirst, shared] = GetParam();
    // The order of creation decides who runs first, so the game manager is added either before or
    // after the UI manager, and once in both cases.
    uitest::TestGameManager* game = gameManagerFirst ? AddGameManager() : nullptr;
    auto* manager = Root()->gameObject().AddComponent<TestUiManager>();
    if (!gameManagerFirst) game = AddGameManager();
    FadePage* home = MakePage<FadePage>("Home");
    FadePage* play = MakePage<FadePage>("Play");
    FadePage* end = shared ? play : MakePage<FadePage>("End");
    manager->SetGameStatePage(GameState::Home, home);
    manager->SetGameStatePage(GameState::InGame, play);
    manager->SetGameStatePage(GameState::EndWin, end);
    manager->SetGameStatePage(GameState::EndLose, end);
    Seconds(1.0f);
    ExpectVisible(play);
    ExpectHidden(home);
    if (!shared) ExpectHidden(end);
    EXPECT_EQ(TestUiManager::Current(), play);
    (void)game;
}

INSTANTIATE_TEST_SUITE_P(Orders, StartOrderTest, ::testing::Combine(::testing::Bool(), ::testing::Bool()));

TEST_F(UiManagerTest, AMissingStateIsWarnedOfOnceAndAnErrorAtEachSwitch) {
    manager->SetGameStatePage(GameState::InGame, inGame);
    // A null page is still an entry. Home and EndLose have none, which gives the two warnings;
    // EndWin fails only when it is switched to, with a message of its own.
    manager->SetGameStatePage(GameState::EndWin, nullptr);
    Frames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "GameState Home does not have a corresponding GameStateMenuPage."));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "GameState EndLose does not have a corresponding GameStateMenuPage."));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2) << "an empty page still counts as an entry";

    game->SetGameState(GameState::EndLose);
    game->SetGameState(GameState::Home);
    EXPECT_EQ(log.CountText("Did not find a page corresponding to GameState EndLose"), 1);
    EXPECT_EQ(log.CountText("Did not find a page corresponding to GameState Home"), 1);
    game->SetGameState(GameState::EndWin);
    EXPECT_EQ(log.CountText("Cannot switch to null page."), 1);
    Seconds(0.5f);
    // A failed switch changes nothing: after three of them the page shown before is still current
    // and has not been hidden.
    EXPECT_EQ(TestUiManager::Current(), inGame);
    ExpectVisible(inGame);
}

TEST_F(UiManagerTest, WithoutAnInitialPageEveryPageStaysHiddenUntilTheFirstChange) {
    manager->SetGameStatePage(GameState::Home, home);
    manager->SetGameStatePage(GameState::EndWin, win);
    Seconds(0.5f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "InitialGameState InGame does not have a corresponding UIPage."));
    EXPECT_EQ(TestUiManager::Current(), nullptr);
    ExpectHidden(home);
    ExpectHidden(win);
    // With no current page there is nothing to hide, so this switch only has to show the new page.
    game->SetGameState(GameState::EndWin);
    Seconds(0.5f);
    ExpectVisible(win);
}

TEST_F(UiManagerTest, AChangeBeforeTheFirstFrameIsHandledLikeAnyOther) {
    MapAll();
    scene.Begin();
    game->SetGameState(GameState::EndWin);
    EXPECT_EQ(TestUiManager::Current(), win);
    Seconds(0.5f);
    // The first frame then hides everything at once and shows the initial page.
    ExpectVisible(inGame);
    EXPECT_EQ(TestUiManager::Current(), inGame);
}

TEST_F(UiManagerTest, ADisabledManagerNoLongerFollowsTheGame) {
    MapAll();
    Seconds(0.5f);
    manager->SetEnabled(false);
    game->SetGameState(GameState::Home);
    Seconds(0.5f);
    ExpectVisible(inGame);
    ExpectHidden(home);
}

// --- Scroller ---------------------------------------------------------------------------------

TEST_F(PageTest, AScrollerMovesItsPictureBySpeedTimesFrameTime) {
    engine::RectTransform* rect = UiObject("Pattern");
    auto* image = rect->gameObject().AddComponent<engine::RawImage>();
    image->SetUvRect(engine::Rect{0.25f, 0.5f, 3.0f, 4.0f});
    auto* scroller = rect->gameObject().AddComponent<Scroller>();
    scroller->rawImage = image;
    scroller->x = 0.5f;
    scroller->y = -1.0f;
    // 32 frames are 0.5 s, so x moves by 0.5 * 0.5 = 0.25 and y by -1 * 0.5 = -0.5, ending at 0.5
    // and 0.
    Frames(32);
    const engine::Rect uv = image->UvRect();
    EXPECT_NEAR(uv.x, 0.25f + 0.25f, 1e-5f);
    EXPECT_NEAR(uv.y, 0.5f - 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(uv.width, 3.0f);
    EXPECT_FLOAT_EQ(uv.height, 4.0f);
}

}  // namespace
