// The home screen: slide pages that move under their selector buttons in the direction that keeps
// their order, the bar's selection look, the multi-page walk-through, and the built home screen
// (its pages, its level list, its layout on portrait screens from 9:16 to 9:21).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameUiBuilder.h"
#include "app/HomeUiBuilder.h"
#include "app/MoneyCounterBuilder.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "framework/data/LevelData.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/feedback/UIFlyingObjController.h"
#include "framework/level/LevelCompletion.h"
#include "framework/level/LevelLoader.h"
#include "framework/level/RandomManager.h"
#include "framework/ui/HomeCellView.h"
#include "framework/ui/HomeHowToPlayMenu.h"
#include "framework/ui/HomeLevelLabel.h"
#include "framework/ui/HomeLevelSelector.h"
#include "framework/ui/HomeSprites.h"
#include "framework/ui/StartPlayingButton.h"
#include "framework/ui/UIHomeScreenManager.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIMultiPageMenu.h"
#include "framework/ui/UIPageFade.h"
#include "framework/ui/UIPageFadeWithButton.h"
#include "framework/ui/UIPageSelectionController.h"
#include "framework/ui/UIPageSelector.h"
#include "framework/ui/UIPageSlide.h"

using namespace _LMR;
using engine::Vec2;

namespace {

// Equal to the 1080-pixel screen width set in SetUp, so a page parked off screen after a slide
// sits at exactly -kWidth or +kWidth.
constexpr float kWidth = 1080.0f;  // the canvas width in UI units, the distance of a slide

// Offset of a page from its resting place: 0 when it fills its area, negative to the left,
// positive to the right.
float X(const UIPage* page) { return page->GetRectTransform()->AnchoredPosition().x; }
float Alpha(const UIPage* page) { return page->GetCanvasGroup()->Alpha(); }
// Read separately from Alpha because the two change at different times: touch blocking switches
// when the change of page is requested, alpha when the slide has ended.
bool TakesFingers(const UIPage* page) { return page->GetCanvasGroup()->BlocksRaycasts(); }

// Shared ground for the fixtures below: a scene stepped by a manual clock, taps sent by screen
// position, and a record of the pages announced as selected. A derived fixture builds the canvas
// and must set events before its first Tap.
class HomeTestBase : public ::testing::Test {
protected:
    // The order matters: process-wide state is cleared before anything is set or subscribed, and
    // the screen size is in place before a derived fixture creates its canvas.
    void SetUp() override {
        engine::ResetProcessState();
        engine::Canvas::SetScreenSize(Vec2(1080, 1920));
        engine::Tweens::Install(loop);
        engine::Input::Install(loop);
        HomeScreenSelections();
    }
    // gtest calls this before the fixture is destroyed, so the reset runs while the members
    // captured by the event handlers still exist.
    void TearDown() override { engine::ResetProcessState(); }

    // Subscribed before a manager exists, so the announcement of the default page at creation
    // becomes the first entry. Tests interested in later changes call selected.clear() first.
    void HomeScreenSelections() {
        UIHomeScreenManager::PageSelected.Subscribe([this](UIPage* page) { selected.push_back(page); });
    }
    // Presses and releases at the centre of the target with no frame in between. The event system
    // receives a position rather than the component, so the target must be the thing reachable at
    // that point; a covered or blocked button would not get the press.
    void Tap(const engine::Component& target) {
        const Vec2 at = target.GetComponent<engine::RectTransform>()->ScreenRect().Center();
        events->PointerDown(at);
        events->PointerUp(at);
    }
    // Advances simulated time, with no real waiting. Tests step somewhat past a duration (0.4 s
    // for a 0.3 s slide) when they want the end state, and less when they want to look at the
    // middle.
    void Seconds(float s) { loop.StepSeconds(s); }

    // The clock and the scene are declared before the loop because the loop is constructed from
    // both, and members are initialised in declaration order.
    engine::ManualClock clock{60.0f};
    engine::Scene scene;
    engine::FrameLoop loop{scene, clock};
    engine::EventSystem* events = nullptr;
    std::vector<UIPage*> selected;
};

// ---- Slide pages and selectors, built by hand ----

// Pages A, B, C side by side under a home screen, a bar with one selector per page, and a page
// outside the home screen.
class HomeScreenTest : public HomeTestBase {
protected:
    // Builds in dependency order: the pages exist before the selectors, which point at them, and
    // the selectors before the controller that gathers them. With managerAfterStart the first
    // frame runs without a manager, so a test can add one once the selectors are already
    // listening; manager stays null until then.
    void Build(bool managerAfterStart = false) {
        // Only the home screen is built: the UI manager finds no page for the game state.
        engine::LogCapture quiet;
        canvas = engine::CreateCanvas(scene, "Canvas");
        canvas->SetMatchWidthOrHeight(0.0f);
        canvas->gameObject().AddComponent<UIManager>();
        events = scene.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        home = engine::CreateStretchedUiObject(scene, "Home", &canvas->transform());
        // The pages take the upper 80% of the height and the bar the lower 20%. On the 1920-high
        // screen that is 1536 and 384 pixels, so a page does not cover the selectors and take
        // their taps.
        engine::RectTransform* area = engine::CreateUiObject(scene, "Pages", &home->transform(), Vec2(0, 0.2f),
                                                             Vec2(1, 1), Vec2(0.5f), Vec2(0), Vec2(0));
        for (const char* name : {"A", "B", "C"}) pages.push_back(MakeSlide(name, area->transform()));
        // Set before the first frame is stepped. B and C keep the default value, and the first
        // test expects them hidden after that frame.
        pages[0]->hideOnAwake = false;  // the default page
        // Parented to the canvas instead of Home, which is what keeps it out of the manager's page
        // list.
        outsider = MakeSlide("Outsider", canvas->transform());
        bar = engine::CreateUiObject(scene, "Bar", &home->transform(), Vec2(0), Vec2(1, 0.2f), Vec2(0.5f), Vec2(0),
                                     Vec2(0));
        for (int i = 0; i < 3; ++i) selectors.push_back(MakeSelector(i));
        controller = bar->gameObject().AddComponent<UIPageSelectionController>();
        if (!managerAfterStart) AddManager();
        // One frame lets the new components start, so a test sees the screen as it stands after
        // its first frame.
        loop.Step();
    }
    // Needs pages to be filled already, since the first one is handed over as the default page.
    // Separate from Build so that the moment of creation can be chosen.
    void AddManager() { manager = home->gameObject().AddComponent<UIHomeScreenManager>(pages[0]); }
    UIPageSlide* MakeSlide(const std::string& name, engine::Transform& parent) {
        engine::RectTransform* rect = engine::CreateStretchedUiObject(scene, name, &parent);
        rect->gameObject().AddComponent<engine::Canvas>();
        rect->gameObject().AddComponent<engine::CanvasGroup>();
        auto* page = rect->gameObject().AddComponent<UIPageSlide>();
        // One duration for both directions keeps the old and new page in step. A check about 0.15
        // s after a tap falls mid-move, and one at 0.4 s finds both at rest.
        page->showDuration = page->hideDuration = 0.3f;
        return page;
    }
    // Requires pages[i] to exist. The anchors fall at 1/6, 1/2 and 5/6 of the bar, so on a
    // 1080-wide screen the centres are 180, 540 and 900. At 360 apart, a selected button 260 wide
    // still clears its 200-wide neighbours.
    UIPageSelector* MakeSelector(int i) {
        const Vec2 anchor((i + 0.5f) / 3.0f, 0.5f);
        engine::RectTransform* rect = engine::CreateUiObject(scene, "Selector" + std::to_string(i), &bar->transform(),
                                                             anchor, anchor, Vec2(0.5f), Vec2(0), Vec2(200, 160));
        rect->gameObject().AddComponent<engine::Image>();
        rect->gameObject().AddComponent<engine::Button>();
        engine::RectTransform* icon = engine::CreateUiObject(scene, "Icon", &rect->transform(), Vec2(0.5f), Vec2(0.5f),
                                                             Vec2(0.5f), Vec2(0), Vec2(80));
        engine::RectTransform* label = engine::CreateStretchedUiObject(scene, "Label", &rect->transform());
        engine::RectTransform* highlight = engine::CreateStretchedUiObject(scene, "Highlight", &rect->transform());
        auto* selector = rect->gameObject().AddComponent<UIPageSelector>();
        selector->correspondingPage = pages[static_cast<size_t>(i)];
        selector->text = label->gameObject().AddComponent<engine::Text>();
        selector->iconParent = icon;
        selector->background = highlight->gameObject().AddComponent<engine::CanvasGroup>();
        // Different from the 200 by 160 the button is created with, so the size alone tells a
        // selected button from an unselected one.
        selector->selectedSize = Vec2(260, 200);
        return selector;
    }
    // The look of a selector once its tweens are over.
    static bool LooksSelected(const UIPageSelector* s) {
        // The comparisons are exact, so this holds once every tween has landed on its end value.
        // The icon offset of 30 and scale of 1.25 are not set in MakeSelector; they come from the
        // selector itself.
        return s->IsSelected() && s->GetComponent<engine::RectTransform>()->SizeDelta() == Vec2(260, 200) &&
               s->iconParent->AnchoredPosition() == Vec2(0, 30) &&
               s->iconParent->transform().LocalScale() == engine::Vec3(1.25f) &&
               s->text->transform().LocalScale() == engine::Vec3(1.0f) && s->background->Alpha() == 1.0f;
    }
    static bool LooksUnselected(const UIPageSelector* s) {
        // Not the opposite of LooksSelected: halfway through an animation both return false. A
        // label scale of 0 is how the text is hidden.
        return !s->IsSelected() && s->GetComponent<engine::RectTransform>()->SizeDelta() == Vec2(200, 160) &&
               s->iconParent->AnchoredPosition() == Vec2(0) &&
               s->iconParent->transform().LocalScale() == engine::Vec3(1.0f) &&
               s->text->transform().LocalScale() == engine::Vec3(0.0f) && s->background->Alpha() == 0.0f;
    }

    engine::Canvas* canvas = nullptr;
    engine::RectTransform* home = nullptr;
    engine::RectTransform* bar = nullptr;
    // Order is significant: index i matches selectors[i], and the place of a page in this row
    // decides which way it slides.
    std::vector<UIPageSlide*> pages;
    UIPageSlide* outsider = nullptr;
    std::vector<UIPageSelector*> selectors;
    UIPageSelectionController* controller = nullptr;
    UIHomeScreenManager* manager = nullptr;
};

// After the single frame of Build, well short of the 0.3 s hide duration, B and C must already
// have alpha 0, so the initial hide cannot be an animation. The page list must also keep the order
// A, B, C, because slide directions are derived from it.
TEST_F(HomeScreenTest, CreationKeepsTheDefaultPageAndHidesTheOthersAtOnce) {
    Build();
    EXPECT_EQ(manager->Current(), pages[0]);
    ASSERT_EQ(manager->Pages().size(), 3u) << "the slide pages under the home screen, not the outsider";
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(manager->Pages()[i].Get(), pages[i]);
    EXPECT_TRUE(pages[0]->IsVisible());
    EXPECT_EQ(Alpha(pages[0]), 1.0f);
    for (int i : {1, 2}) {
        EXPECT_FALSE(pages[static_cast<size_t>(i)]->IsVisible());
        EXPECT_EQ(Alpha(pages[static_cast<size_t>(i)]), 0.0f);
        EXPECT_FALSE(pages[static_cast<size_t>(i)]->IsShowing());
    }
    EXPECT_EQ(selected, (std::vector<UIPage*>{pages[0]})) << "announced at creation";
    // The selectors were not listening yet when the scene was built: all keep the unselected look.
    for (UIPageSelector* s : selectors) EXPECT_TRUE(LooksUnselected(s));
    ASSERT_EQ(controller->PageSelectors().size(), 3u);
}

// Covers the reverse order of creation: the selectors are listening when the default page is
// announced. The third is inactive at that moment and misses it, yet must look unselected as soon
// as it is activated, with no frame stepped in between.
TEST_F(HomeScreenTest, AManagerCreatedWhileSelectorsListenHighlightsTheDefaultPagesSelector) {
    Build(/*managerAfterStart=*/true);
    selectors[2]->gameObject().SetActive(false);  // this one is not listening
    AddManager();
    Seconds(0.3f);
    EXPECT_TRUE(LooksSelected(selectors[0]));
    EXPECT_TRUE(LooksUnselected(selectors[1]));
    selectors[2]->gameObject().SetActive(true);
    EXPECT_TRUE(LooksUnselected(selectors[2]));
}

// Going from place 0 to place 2 moves both pages left: A from 0 to -1080 and C from 1080 to 0. The
// test samples the first frame, the middle and the end of the move.
TEST_F(HomeScreenTest, PressingALaterPageSlidesTheOldOutLeftAndTheNewInFromTheRight) {
    Build();
    // Drops the announcement of the default page, so the next check sees just the one caused by
    // the tap.
    selected.clear();
    Tap(*selectors[2]);
    EXPECT_EQ(manager->Current(), pages[2]);
    EXPECT_EQ(selected, (std::vector<UIPage*>{pages[2]}));
    EXPECT_EQ(pages[0]->SlideDirection(), Direction::Left);
    EXPECT_EQ(pages[2]->SlideDirection(), Direction::Left);
    loop.Step();
    // 0.8 of the width is 864 units, so after one frame the page must still be close to its
    // starting point at 1080.
    EXPECT_GT(X(pages[2]), 0.8f * kWidth) << "enters from the right";
    // Equality is allowed because the old page starts at 0 and may have hardly moved after one
    // frame.
    EXPECT_LE(X(pages[0]), 0.0f);
    Seconds(0.15f);
    EXPECT_GT(X(pages[2]), 0.0f);
    EXPECT_LT(X(pages[2]), kWidth);
    EXPECT_LT(X(pages[0]), 0.0f) << "leaves to the left";
    EXPECT_GT(X(pages[0]), -kWidth);
    EXPECT_EQ(Alpha(pages[2]), 0.0f) << "a slide page keeps its alpha during the move";
    EXPECT_EQ(Alpha(pages[0]), 1.0f);
    EXPECT_TRUE(TakesFingers(pages[2])) << "the page shown takes fingers from the request on";
    EXPECT_FALSE(TakesFingers(pages[0]));
    // One frame plus 0.15 s plus 0.25 s exceeds the 0.3 s duration, so both slides have ended. Now
    // alpha and visibility have swapped, while the old page stays parked a full width away.
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(X(pages[2]), 0.0f);
    EXPECT_TRUE(pages[2]->IsVisible());
    EXPECT_EQ(Alpha(pages[2]), 1.0f);
    EXPECT_FLOAT_EQ(X(pages[0]), -kWidth);
    EXPECT_FALSE(pages[0]->IsVisible());
    EXPECT_EQ(Alpha(pages[0]), 0.0f);
    EXPECT_FALSE(pages[1]->IsShowing() || pages[1]->IsHiding()) << "the page in between stays out of it";
}

TEST_F(HomeScreenTest, PressingAnEarlierPageSlidesTheOldOutRightAndTheNewInFromTheLeft) {
    Build();
    Tap(*selectors[2]);
    // Lets the first slide finish, so the way back starts from pages at rest: C at 0 and A at
    // -1080. A half-finished slide would blur the position checks below.
    Seconds(0.4f);
    selected.clear();
    Tap(*selectors[0]);
    EXPECT_EQ(pages[2]->SlideDirection(), Direction::Right);
    EXPECT_EQ(pages[0]->SlideDirection(), Direction::Right);
    loop.Step();
    EXPECT_LT(X(pages[0]), -0.8f * kWidth) << "enters from the left";
    Seconds(0.15f);
    EXPECT_GT(X(pages[2]), 0.0f) << "leaves to the right";
    EXPECT_LT(X(pages[0]), 0.0f);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(X(pages[0]), 0.0f);
    EXPECT_FLOAT_EQ(X(pages[2]), kWidth);
    EXPECT_TRUE(pages[0]->IsVisible());
    EXPECT_FALSE(pages[2]->IsVisible());
    EXPECT_EQ(selected, (std::vector<UIPage*>{pages[0]}));
}

// The second tap is sampled twice: after 0.1 s the old highlight must be partly faded, and after
// 0.3 s in total both selectors must have reached their final looks exactly.
TEST_F(HomeScreenTest, ThePressedSelectorIsHighlightedAndEveryOtherDimmed) {
    Build();
    Tap(*selectors[1]);
    Seconds(0.3f);
    EXPECT_TRUE(LooksSelected(selectors[1]));
    EXPECT_TRUE(LooksUnselected(selectors[0]));
    EXPECT_TRUE(LooksUnselected(selectors[2]));
    Tap(*selectors[2]);
    Seconds(0.1f);
    const float midway = selectors[1]->background->Alpha();
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f) << "the highlight fades over the animation duration";
    Seconds(0.2f);
    EXPECT_TRUE(LooksSelected(selectors[2]));
    EXPECT_TRUE(LooksUnselected(selectors[1]));
}

// The position, the announcements and the looks of the three selectors must be unchanged by the
// second press, even after enough time for a slide to have shown itself.
TEST_F(HomeScreenTest, PressingTheCurrentPagesSelectorSlidesNothingAndAnnouncesNothing) {
    Build();
    Tap(*selectors[1]);
    Seconds(0.4f);
    selected.clear();
    const float before = X(pages[1]);
    Tap(*selectors[1]);
    EXPECT_TRUE(selected.empty());
    EXPECT_FALSE(pages[1]->IsShowing() || pages[1]->IsHiding());
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(X(pages[1]), before);
    EXPECT_TRUE(LooksSelected(selectors[1]));
    EXPECT_TRUE(LooksUnselected(selectors[0]));
    EXPECT_TRUE(LooksUnselected(selectors[2]));
}

// Counts tweens instead of watching the result, since a repeated selection would end up looking
// the same. No frame runs between the calls, so earlier tweens are still counted: before, before +
// 5, the same again, then before + 10 after deselecting.
TEST_F(HomeScreenTest, ASelectorSelectedTwiceStartsItsTweensOnce) {
    Build();
    const size_t before = engine::TweenManager::Instance().ActiveCount();
    selectors[2]->SetSelected(true);
    const size_t afterFirst = engine::TweenManager::Instance().ActiveCount();
    EXPECT_EQ(afterFirst, before + 5) << "size, icon position, icon scale, label scale, highlight";
    selectors[2]->SetSelected(true);
    EXPECT_EQ(engine::TweenManager::Instance().ActiveCount(), afterFirst);
    selectors[2]->SetSelected(false);
    EXPECT_EQ(engine::TweenManager::Instance().ActiveCount(), afterFirst + 5);
}

// The page has no selector, so the manager is called directly. Moving from A at place 0 to place
// -1 counts as going to an earlier page, which sends A out to +1080.
TEST_F(HomeScreenTest, APageOutsideTheHomeScreenCountsAsBeforeTheFirst) {
    Build();
    manager->SwitchPage(outsider);
    EXPECT_EQ(pages[0]->SlideDirection(), Direction::Right) << "the outsider's place is -1, before A";
    EXPECT_EQ(outsider->SlideDirection(), Direction::Right);
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(X(pages[0]), kWidth);
    EXPECT_TRUE(outsider->IsVisible());
    // The last entry is compared because the record still begins with the default page announced
    // during Build.
    EXPECT_EQ(selected.back(), outsider);
}

// ---- The multi-page menu ----

// Exposes the walk's restart, which the game itself never calls.
class TestMenu : public UIMultiPageMenu {
public:
    using UIMultiPageMenu::_Show;
};

// A menu with three cards, each with its own button. The cards fill the same area and their
// buttons share one centre point, so a tap there reaches whichever card is taking touches; tests
// must press them in walking order.
class MultiPageMenuTest : public HomeTestBase {
protected:
    void SetUp() override {
        // Must come first: it resets the process state and installs tweens and input on the loop
        // that the rest of this setup relies on.
        HomeTestBase::SetUp();
        engine::Canvas* canvas = engine::CreateCanvas(scene, "Canvas");
        events = scene.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        menu = MakePage<TestMenu>("Menu", canvas->transform());
        for (int i = 0; i < 3; ++i) {
            auto* page = MakePage<UIPageFadeWithButton>("Card" + std::to_string(i), menu->transform());
            engine::RectTransform* rect = engine::CreateUiObject(scene, "Next", &page->transform(), Vec2(0.5f),
                                                                 Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(300, 160));
            rect->gameObject().AddComponent<engine::Image>();
            page->button = rect->gameObject().AddComponent<engine::Button>();
            cards.push_back(page);
        }
        // The buttons are assigned to their cards before this first frame, so the pages start with
        // them in place.
        loop.Step();
        // The menu appears at once, then the walk restarts with an animated first card. The 0.3 s
        // wait outlasts the 0.25 s fade, so each test begins with card 0 fully shown.
        menu->Show(true);
        menu->_Show(false);
        Seconds(0.3f);
    }
    // T must be a page type that can be created without arguments. The canvas group is added
    // alongside it because the alpha and touch checks read it through the page.
    template <typename T>
    T* MakePage(const std::string& name, engine::Transform& parent) {
        engine::RectTransform* rect = engine::CreateStretchedUiObject(scene, name, &parent);
        rect->gameObject().AddComponent<engine::Canvas>();
        rect->gameObject().AddComponent<engine::CanvasGroup>();
        return rect->gameObject().AddComponent<T>();
    }
    // One flag per card in walking order, so a single comparison also proves that the other cards
    // are hidden.
    std::vector<bool> Visible() const {
        std::vector<bool> v;
        for (const UIPageFadeWithButton* card : cards) v.push_back(card->IsVisible());
        return v;
    }
    // Waits past the 0.25 s fade, so the next card is ready for its own press. The card given must
    // be the one currently shown.
    void PressNext(int card) {
        Tap(*cards[static_cast<size_t>(card)]->button);
        Seconds(0.3f);
    }

    TestMenu* menu = nullptr;
    std::vector<UIPageFadeWithButton*> cards;
};

// The index runs 0, 1, 2 and ends at 3, one past the last card. That final value stands for a
// finished walk, so it must not be used to look up a card.
TEST_F(MultiPageMenuTest, EachButtonMovesOnAndTheLastHidesEveryCardAndTheMenu) {
    ASSERT_EQ(menu->SubPages().size(), 3u);
    EXPECT_EQ(Visible(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(menu->CurrentPageIndex(), 0);
    PressNext(0);
    EXPECT_EQ(Visible(), (std::vector<bool>{false, true, false}));
    PressNext(1);
    EXPECT_EQ(Visible(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(menu->IsVisible());
    PressNext(2);
    EXPECT_EQ(Visible(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(menu->IsVisible());
    EXPECT_EQ(Alpha(menu), 0.0f);
    EXPECT_EQ(menu->CurrentPageIndex(), 3) << "the index only grows";
}

// After 0.1 s of a 0.25 s linear fade the alpha is about 0.4, hence the open range. The restart
// happens at index 1 and must both show card 0 and hide card 1.
TEST_F(MultiPageMenuTest, ACardFadesInWithTheMenuShowingAndRestartingGoesBackToTheFirst) {
    Tap(*cards[0]->button);
    Seconds(0.1f);
    EXPECT_GT(Alpha(cards[1]), 0.0f);
    EXPECT_LT(Alpha(cards[1]), 1.0f) << "a linear fade over 0.25 s";
    Seconds(0.2f);
    menu->_Show(false);
    Seconds(0.3f);
    EXPECT_EQ(menu->CurrentPageIndex(), 0);
    EXPECT_EQ(Visible(), (std::vector<bool>{true, false, false}));
}

// Two cards are pressed but the handler sits on the second, so a count of 1 shows that a press is
// announced by its own card and not by its neighbours.
TEST_F(MultiPageMenuTest, ACardsButtonAnnouncesItsPress) {
    int presses = 0;
    cards[1]->SubscribeOnButtonClick([&] { ++presses; });
    PressNext(0);
    PressNext(1);
    EXPECT_EQ(presses, 1);
}

// The cards outlive a menu component destroyed on its own: their buttons must not reach it.
TEST_F(MultiPageMenuTest, ACardPressedAfterTheMenuIsDestroyedReachesNothing) {
    scene.Destroy(menu);
    Seconds(0.1f);  // the menu's memory is freed at the end of the frame
    PressNext(0);
    EXPECT_TRUE(cards[0]->IsVisible()) << "nothing moved the walk on";
    EXPECT_FALSE(cards[1]->IsVisible());
}

// ---- The home screen as the game builds it ----

class BuiltHomeTest : public HomeTestBase {
protected:
    // Levels are named from 1 while their indexes start at 0. The container and the optional
    // loader are ready before the UI is built, and the money counter comes last because it is
    // built into the finished UI.
    void Build(int levelCount = 3, bool withLoader = false, bool withMoney = false) {
        for (int i = 0; i < levelCount; ++i)
            levels.push_back(std::make_unique<LevelData>("Level" + std::to_string(i + 1)));
        // The container gets plain pointers; ownership stays with levels. Growing that vector
        // would move the unique_ptrs but not the LevelData they hold.
        for (const auto& level : levels) container.levels.push_back(level.get());
        if (withLoader) {
            scene.CreateObject("RandomManager")->AddComponent<RandomManager>();
            loader = scene.CreateObject("LevelLoader")->AddComponent<LevelLoader>();
            loader->mainLevelsContainer = &container;
            // Records each level announced for loading, including one that might be loaded during
            // the build, so a test clears the list before its own tap.
            LevelLoader::OnLoadLevelData.Subscribe([this](const LevelData* level) { loaded.push_back(level); });
        }
        ui = BuildGameUi(scene);
        home = BuildHomeUi(scene, ui, &container);
        if (withMoney) money = BuildMoneyCounter(scene, ui, nullptr, RewardSettings{});
        events = ui.eventSystem;
        loop.Step();
        // On the home screen: the play page is out of the way. Without a game manager the UI
        // manager starts on the play page with a fade; it is hidden once that fade is over.
        Seconds(0.3f);
        // Both changes are immediate, which leaves the home screen in front before the tests send
        // taps.
        ui.inGamePage->Hide(true);
        ui.homePage->Show(true);
        Seconds(0.3f);
    }
    // These three accessors fix the order of the row: levels 0, play 1, rules 2. The selectors
    // follow the same order, and slide directions in the tests are read from it.
    UIPageSlide* Levels() const { return home.pages[0]; }
    UIPageSlide* Play() const { return home.pages[1]; }
    UIPageSlide* Rules() const { return home.pages[2]; }

    std::vector<std::unique_ptr<LevelData>> levels;
    LevelDataContainer container{"main"};
    LevelLoader* loader = nullptr;
    std::vector<const LevelData*> loaded;
    GameUi ui;
    HomeUi home;
    MoneyCounterUi money;
};

// The expected size is taken from a default HomeUiLayout, so a change to the layout does not break
// the test. The label adds 1 to the stored index, so a new player at index 0 reads "Level 1".
TEST_F(BuiltHomeTest, TheHomeScreenOpensOnThePlayPageWithItsSelectorHighlighted) {
    Build();
    EXPECT_EQ(home.homeScreenManager->Current(), Play());
    EXPECT_TRUE(Play()->IsVisible());
    EXPECT_FALSE(Levels()->IsVisible());
    EXPECT_FALSE(Rules()->IsVisible());
    EXPECT_TRUE(home.selectors[1]->IsSelected());
    EXPECT_FALSE(home.selectors[0]->IsSelected());
    EXPECT_FALSE(home.selectors[2]->IsSelected());
    EXPECT_EQ(home.selectors[1]->GetComponent<engine::RectTransform>()->SizeDelta(),
              HomeUiLayout{}.selectorSelectedSize);
    EXPECT_EQ(home.selectors[1]->text->transform().LocalScale(), engine::Vec3(1.0f)) << "its label shows";
    EXPECT_EQ(home.selectors[0]->text->transform().LocalScale(), engine::Vec3(0.0f));
    EXPECT_EQ(home.levelLabel->text->GetText(), "Level 1");
}

// The first move, from place 1 to 0, runs to the right. The second, from 0 to 2, runs to the left
// and skips the play page in between.
TEST_F(BuiltHomeTest, TheBarSlidesBetweenTheLevelsPlayAndRulesPages) {
    Build();
    Tap(*home.selectors[0]);
    Seconds(0.15f);
    EXPECT_LT(X(Levels()), 0.0f) << "the levels page comes in from the left";
    EXPECT_GT(X(Play()), 0.0f) << "the play page leaves to the right";
    Seconds(0.25f);
    EXPECT_TRUE(Levels()->IsVisible());
    EXPECT_FALSE(Play()->IsVisible());
    EXPECT_TRUE(home.selectors[0]->IsSelected());
    EXPECT_FALSE(home.selectors[1]->IsSelected());
    Tap(*home.selectors[2]);
    Seconds(0.4f);
    EXPECT_TRUE(Rules()->IsVisible());
    EXPECT_FALSE(Levels()->IsVisible());
    EXPECT_FLOAT_EQ(X(Levels()), -kWidth) << "past the play page, the levels page leaves to the left";
}

// The list runs from the last level to the first: with three levels, row 0 shows Level3 with
// number 2. The number text is the zero-based index, unlike the name.
TEST_F(BuiltHomeTest, TheLevelsPageListsTheMainLevelsAndATapPlaysOne) {
    Build(3, /*withLoader=*/true);
    loaded.clear();
    Tap(*home.selectors[0]);
    Seconds(0.4f);
    ASSERT_EQ(home.levelList->VisibleCellCount(), 3);
    const char* numbers[] = {"2", "1", "0"};
    const char* names[] = {"Level3", "Level2", "Level1"};
    for (int i = 0; i < 3; ++i) {
        auto* cell = dynamic_cast<HomeCellView*>(home.levelList->VisibleCell(i));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->levelNumberText->GetText(), numbers[i]);
        EXPECT_EQ(cell->levelNameText->GetText(), names[i]);
        EXPECT_EQ(cell->selfImage->GetSprite().name, HomeSprites::kCell);
        EXPECT_FALSE(cell->selectedImage->Enabled());
    }
    auto* second = dynamic_cast<HomeCellView*>(home.levelList->VisibleCell(1));
    // Row 1 of three is index 3 - 1 - 1 = 1, so this tap must load levels[1] and store 1 as the
    // current index.
    Tap(*second);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0], levels[1].get());
    EXPECT_EQ(LevelLoader::GlobalLevelIndex(), 1);
    EXPECT_EQ(second->selfImage->GetSprite().name, HomeSprites::kCellSelected);
    EXPECT_TRUE(second->selectedImage->Enabled());

    // Back on the home screen later, the saved level is the one announced.
    ui.homePage->Hide(true);
    // No frame is stepped before the label is read, so its text must be updated by the show
    // itself. Index 1 gives "Level 2".
    ui.homePage->Show();
    EXPECT_EQ(home.levelLabel->text->GetText(), "Level 2");
}

// The list marks the level the player is on (a rim round its card) and every level cleared (a
// medal), as they stand each time the home screen shows.
TEST_F(BuiltHomeTest, TheLevelListMarksTheCurrentLevelAndTheClearedOnes) {
    Build(3, /*withLoader=*/true);
    auto cellOf = [&](int level) {  // data index 0 is the last level
        // Turns a level index into a row: with three levels, level 0 is row 2 and level 2 is row
        // 0. The cell is looked up afresh on each call instead of being kept across a refresh of
        // the list.
        return dynamic_cast<HomeCellView*>(home.levelList->VisibleCell(static_cast<int>(levels.size()) - 1 - level));
    };
    auto marks = [&] {
        std::vector<std::pair<bool, bool>> out;  // (current, cleared) of levels 0, 1, 2
        for (int level = 0; level < 3; ++level) {
            HomeCellView* cell = cellOf(level);
            // A missing cell counts as having neither mark, so the comparison fails with readable
            // values instead of a null access.
            out.emplace_back(cell && cell->currentImage->Enabled(), cell && cell->completedImage->Enabled());
        }
        return out;
    };
    using Marks = std::vector<std::pair<bool, bool>>;
    Tap(*home.selectors[0]);
    Seconds(0.4f);
    ASSERT_EQ(home.levelList->VisibleCellCount(), 3);
    EXPECT_EQ(marks(), (Marks{{true, false}, {false, false}, {false, false}})) << "a new player is on the first level";

    // Level 1 cleared and level 2 reached, as the game records them.
    LevelCompletion::MarkCleared(0);
    // Written straight to the preferences, so the state of a later session is reached without
    // playing a level. The marks are then read after hiding and showing the home page again.
    engine::PrefsStore::Instance().SetInt(LevelLoader::kGlobalLevelIndexKey, 1);
    ui.homePage->Hide(true);
    ui.homePage->Show(true);
    Seconds(0.1f);
    EXPECT_EQ(marks(), (Marks{{false, true}, {true, false}, {false, false}}));
    // Going back to play level 1 again keeps its medal.
    Tap(*cellOf(0));
    ui.homePage->Hide(true);
    ui.homePage->Show(true);
    Seconds(0.1f);
    // The two marks are independent: level 0 is current and cleared at once, while level 1 loses
    // its rim because it was reached but not cleared.
    EXPECT_EQ(marks(), (Marks{{true, true}, {false, false}, {false, false}}));
}

// This build has no level loader, so the test is confined to the announcement and says nothing
// about a level starting.
TEST_F(BuiltHomeTest, ThePlayButtonAnnouncesTheWishToPlay) {
    Build();
    int presses = 0;
    StartPlayingButton::OnClicked.Subscribe([&] { ++presses; });
    Tap(*home.playButton);
    EXPECT_EQ(presses, 1);
}

TEST_F(BuiltHomeTest, TheRulesWalkThroughReplaysAtEveryVisitAndOnRequest) {
    Build();
    Tap(*home.selectors[2]);
    Seconds(0.4f);
    const size_t cards = HomeUiLayout{}.rulesCards.size();
    ASSERT_EQ(home.howToPlay->SubPages().size(), cards);
    EXPECT_TRUE(home.howToPlay->IsVisible());
    EXPECT_TRUE(home.howToPlay->SubPages()[0]->IsVisible());
    for (size_t i = 0; i < cards; ++i) {
        Tap(*home.howToPlay->SubPages()[i]->button);
        Seconds(0.3f);
    }
    EXPECT_FALSE(home.howToPlay->IsVisible()) << "after the last card the walk-through hides";
    // The walk-through is hidden at this point, so the replay button has to remain pressable while
    // the menu is not visible.
    Tap(*home.howToPlay->replayButton);
    Seconds(0.3f);
    EXPECT_TRUE(home.howToPlay->IsVisible());
    EXPECT_TRUE(home.howToPlay->SubPages()[0]->IsVisible());
    EXPECT_EQ(home.howToPlay->CurrentPageIndex(), 0);

    // Moves to the second card before leaving. Without this the index would already be 0, and the
    // last check could not tell a restart from a walk left where it was.
    Tap(*home.howToPlay->SubPages()[0]->button);
    Seconds(0.3f);
    Tap(*home.selectors[1]);
    Seconds(0.4f);
    Tap(*home.selectors[2]);
    Seconds(0.4f);
    EXPECT_EQ(home.howToPlay->CurrentPageIndex(), 0) << "a new visit starts from the first card";
}

// The screen rectangle of a component's object.
engine::Rect RectOf(const engine::Component& c) { return c.GetComponent<engine::RectTransform>()->ScreenRect(); }
// Allows half a pixel on each side for rounding in the layout. Against a right edge of 1080, an
// inner edge at 1080.4 passes and one at 1080.6 fails.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    const float e = 0.5f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.width <= outer.x + outer.width + e &&
           inner.y + inner.height <= outer.y + outer.height + e;
}
// The comparisons are strict, so rectangles that merely touch do not overlap: one spanning 0 to
// 100 and another starting at 100 give false.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The parameter is a screen size in pixels.
class HomeLayoutTest : public BuiltHomeTest, public ::testing::WithParamInterface<Vec2> {};

TEST_P(HomeLayoutTest, EverythingFitsThePortraitScreenAndEveryTargetIsLargeEnough) {
    // Replaces the 1080 by 1920 size from SetUp, and does so before Build so that the canvas is
    // laid out for the tested screen.
    engine::Canvas::SetScreenSize(GetParam());
    Build(3, false, /*withMoney=*/true);
    const engine::Rect screen{0.0f, 0.0f, GetParam().x, GetParam().y};
    const float unitsToPixels = ui.canvas->ScaleFactor();
    // Screen rectangles are in pixels while the minimum is given in UI units, so it is scaled
    // first. At a scale factor of 0.5, for example, a target needs half as many pixels as units.
    const float minimum = kMinTouchTargetUnits * unitsToPixels;
    const engine::Rect bar = RectOf(*home.selectionController);
    for (UIPageSelector* s : home.selectors) {
        const engine::Rect r = RectOf(*s);
        EXPECT_TRUE(Inside(r, screen));
        EXPECT_TRUE(Inside(r, bar));
        EXPECT_GE(r.width, minimum);
        EXPECT_GE(r.height, minimum);
    }
    const engine::Rect play = RectOf(*home.playButton);
    EXPECT_TRUE(Inside(play, screen));
    EXPECT_GE(play.height, minimum);
    EXPECT_FALSE(Overlap(play, bar));
    // Measured without visiting the levels page. No tap is made in this test, because a page that
    // has slid away is parked a full width aside and its contents would fail the screen check.
    const engine::Rect list = RectOf(*home.levelList);
    EXPECT_TRUE(Inside(list, screen));
    // Screen y grows upwards, so the lower edge of the list is compared with the top of the bar,
    // again with half a pixel of tolerance.
    EXPECT_GE(list.y, bar.y + bar.height - 0.5f) << "the list ends above the bar";
    // Checks the configured row size rather than a cell's rectangle, and scales it because it is
    // in UI units.
    EXPECT_GE(home.levelSelector->cellSize * unitsToPixels, minimum);
    const engine::Rect counter = RectOf(*money.controller);
    EXPECT_TRUE(Inside(counter, screen));
    EXPECT_FALSE(Overlap(counter, list)) << "the money counter never covers the list";
    // Both titles are found by object name, so renaming either object in the builder makes the
    // null check below fail.
    for (const engine::GameObject* title :
         {ui.homePage->gameObject().GetScene().Find("GameTitle"), ui.homePage->gameObject().GetScene().Find("Title")}) {
        ASSERT_NE(title, nullptr);
        const engine::Rect r = title->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_TRUE(Inside(r, screen)) << title->Name();
        EXPECT_FALSE(Overlap(r, counter)) << title->Name();
    }
    // The play page's lines stand one under the other, above the Play button.
    const engine::Scene& built = ui.homePage->gameObject().GetScene();
    const engine::Rect name = built.Find("GameTitle")->GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Rect saved = built.Find("SavedLevel")->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_FALSE(Overlap(name, saved));
    EXPECT_FALSE(Overlap(saved, play));
    EXPECT_GT(saved.y, play.y + play.height);
    // Covers the hidden cards too: their rectangles come from the layout, so the walk need not be
    // played through to measure them.
    for (const auto& card : home.howToPlay->SubPages()) {
        const engine::Rect r = RectOf(*card->button);
        EXPECT_TRUE(Inside(r, screen));
        EXPECT_GE(r.height, minimum);
        EXPECT_FALSE(Overlap(r, bar));
    }
}

// The ratios are 9:16 at two resolutions, 9:19.5, and 9:21 at two resolutions (1440 / 9 = 160, and
// 160 * 21 = 3360). Repeating a ratio at another size exercises the conversion between units and
// pixels.
INSTANTIATE_TEST_SUITE_P(PortraitScreens, HomeLayoutTest,
                         ::testing::Values(Vec2(1080, 1920), Vec2(720, 1280), Vec2(1080, 2340), Vec2(1080, 2520),
                                           Vec2(1440, 3360)));

}  // namespace
