// The play screen's display: the level number, the level-part dots, the hard-level announcement,
// the progression strip, the level-name label and the settings switch.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/data/LevelData.h"
#include "framework/level/LevelController.h"
#include "framework/level/LevelLoader.h"
#include "framework/ui/CallbackButtons.h"
#include "framework/ui/DebugLevelName.h"
#include "framework/ui/HardLevelAnnouncerUI.h"
#include "framework/ui/InGameProgressionUI.h"
#include "framework/ui/LevelNumberUI.h"
#include "framework/ui/ProgressionUIElement.h"
#include "framework/ui/TutorialHintUI.h"
#include "framework/ui/UIInGameScreenManager.h"
#include "framework/ui/UILevelPartDot.h"
#include "framework/ui/UILevelParts.h"
#include "support/GlmPrinters.h"
#include "support/UiTestKit.h"

using namespace _LMR;
using engine::Color;
using engine::LogLevel;

namespace {

// Stands in for the real loading code: tests build small level assets and raise the loader's and
// controller's static events by hand, so each display is driven by events and the saved index
// alone.
class HudTest : public uitest::UiTest {
protected:
    // A level of `parts` parts, owned by the fixture.
    const LevelData* Level(const std::string& name, int parts, bool hard = false) {
        auto level = std::make_unique<LevelData>(name);
        for (int i = 0; i < parts; ++i) {
            // Parts of all levels share one store in creation order, so partStore[0] is the first
            // part of the first level built. Holding them by unique_ptr keeps the raw pointers in
            // levelParts valid when the vector grows.
            partStore.push_back(std::make_unique<LevelPartData>(name + "_part" + std::to_string(i)));
            level->levelParts.push_back(partStore.back().get());
        }
        level->isHardLevel = hard;
        levels.push_back(std::move(level));
        return levels.back().get();
    }
    static void Loaded(const LevelData* level) { LevelLoader::OnLoadLevelData.Raise(level); }
    // The index must lie within the level's parts, since it is used unchecked to fetch the part. A
    // test that needs a missing part raises the event itself.
    static void PartStarted(const LevelData* level, int index) {
        LevelController::OnLoadLevelPart.Raise(level, level->LevelParts()[static_cast<size_t>(index)], index);
    }
    // The stored index counts from zero, so displays that show it add one.
    static void SetGlobalIndex(int index) { engine::PrefsStore::Instance().SetInt("GlobalLevelIndex", index); }

    std::vector<std::unique_ptr<LevelData>> levels;
    std::vector<std::unique_ptr<LevelPartData>> partStore;
};

// --- Level number -----------------------------------------------------------------------------

class LevelNumberTest : public HudTest {
protected:
    // The text sits on the same object as the LevelNumberUI and is never assigned to it, so the
    // component has to find it there by itself.
    void Build() {
        engine::GameObject& o = UiObject("LevelNumber")->gameObject();
        text = o.AddComponent<engine::Text>();
        number = o.AddComponent<LevelNumberUI>();
        scene.Begin();
    }
    engine::Text* text = nullptr;
    LevelNumberUI* number = nullptr;
};

// The asset names deliberately disagree with the saved index: "Level9" loads while nothing is
// saved and shows "Level 1", then "Level2" loads at index 41 and shows "Level 42".
TEST_F(LevelNumberTest, ShowsTheSavedPositionPlusOneNotTheLevelLoaded) {
    Build();
    Loaded(Level("Level9", 1));
    EXPECT_EQ(text->GetText(), "Level 1");
    SetGlobalIndex(41);
    Loaded(Level("Level2", 1));
    EXPECT_EQ(text->GetText(), "Level 42");
}

TEST_F(LevelNumberTest, ASavedIndexAtTheEdgeOfAnIntStillShowsANumber) {
    Build();
    // Adding one to 2147483647 would overflow an int, so the largest index shows itself, the same
    // text as 2147483646 plus one. Negative indices show level 1. The smallest int is written as a
    // subtraction because 2147483648 does not fit an int literal.
    for (auto [saved, shown] : {std::pair{2147483647, "Level 2147483647"}, std::pair{2147483646, "Level 2147483647"},
                                std::pair{-2147483647 - 1, "Level 1"}, std::pair{-5, "Level 1"}}) {
        SetGlobalIndex(saved);
        Loaded(Level("Any", 1));
        EXPECT_EQ(text->GetText(), shown) << saved;
    }
}

// Disabling must not stop the updates, so index 2 still shows "Stage 3". Destroying must: a live
// listener would turn the last text into "Stage 6".
TEST_F(LevelNumberTest, TakesTheDesignersPrefixAndListensWhileDisabledUntilDestroyed) {
    Build();
    number->prefix = "Stage ";
    number->SetEnabled(false);
    SetGlobalIndex(2);
    Loaded(Level("Any", 1));
    EXPECT_EQ(text->GetText(), "Stage 3");
    scene.Destroy(number);
    SetGlobalIndex(5);
    Loaded(Level("Any", 1));
    EXPECT_EQ(text->GetText(), "Stage 3");
}

// --- Level-part dots --------------------------------------------------------------------------

class LevelPartsTest : public HudTest {
protected:
    // Builds the row with its dots in part order, so the dot at position i stands for part i. Each
    // dot gets two images to check that both are tinted.
    void Build(int dotCount = 5) {
        engine::GameObject& row = UiObject("Row")->gameObject();
        group = row.AddComponent<engine::CanvasGroup>();
        parts = row.AddComponent<UILevelParts>();
        parts->canvasGroup = group;
        for (int i = 0; i < dotCount; ++i) {
            engine::GameObject& o = UiObject("Dot" + std::to_string(i), &row.transform())->gameObject();
            auto* dot = o.AddComponent<UILevelPartDot>();
            dot->activeColor = kOn;
            dot->inactiveColor = kOff;
            for (int j = 0; j < 2; ++j) {
                auto* image = o.AddComponent<engine::Image>();
                // A third colour, different from both tints, lets Row tell a dot that was never
                // tinted from an inactive one.
                image->SetColor(kUntouched);
                dot->images.emplace_back(image);
            }
            dots.push_back(dot);
        }
        parts->levelPartDots.assign(dots.begin(), dots.end());
        scene.Begin();
    }
    // "+" active, "-" inactive, "." not tinted yet, " " inactive object, one character per dot.
    std::string Row() const {
        // Reads each dot's first image and checks the second against it. It dereferences every
        // dot, so it can't be used once one has been destroyed.
        std::string s;
        for (UILevelPartDot* dot : dots) {
            if (!dot->gameObject().ActiveSelf()) {
                s += ' ';
                continue;
            }
            const Color& c = dot->images[0]->GetColor();
            EXPECT_EQ(c, dot->images[1]->GetColor()) << "every image of a dot is tinted alike";
            s += c == kOn ? '+' : c == kOff ? '-' : '.';
        }
        return s;
    }

    static constexpr Color kOn{1.0f, 0.8f, 0.2f, 1.0f};
    static constexpr Color kOff{1.0f, 1.0f, 1.0f, 0.3f};
    static constexpr Color kUntouched{0.5f, 0.5f, 0.5f, 1.0f};
    engine::CanvasGroup* group = nullptr;
    UILevelParts* parts = nullptr;
    std::vector<UILevelPartDot*> dots;
};

// Of five dots a three-part level uses the first three and deactivates the rest, hence the two
// trailing spaces. A dot is lit when its position is at most the part index: index 1 gives "++-".
TEST_F(LevelPartsTest, AThreePartLevelLightsTheDotsOfThePartsReached) {
    Build();
    const LevelData* level = Level("Three", 3);
    PartStarted(level, 0);
    EXPECT_EQ(Row(), "+--  ");
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    PartStarted(level, 1);
    EXPECT_EQ(Row(), "++-  ");
    PartStarted(level, 2);
    EXPECT_EQ(Row(), "+++  ");
}

// The single dot is still set up and lit; the row is hidden through the canvas group's alpha and
// not by deactivating objects.
TEST_F(LevelPartsTest, ASinglePartLevelShowsNoRow) {
    Build();
    PartStarted(Level("One", 1), 0);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_EQ(Row(), "+    ");
}

// The first part event fixes both the number of dots and the visibility. Part 1 of the later
// two-part level therefore lights two of the original three dots, and a single-part level no
// longer hides the row.
TEST_F(LevelPartsTest, TheDotsAreCountedOnceByTheFirstLevel) {
    Build();
    PartStarted(Level("Three", 3), 0);
    const LevelData* two = Level("Two", 2);
    PartStarted(two, 0);
    EXPECT_EQ(Row(), "+--  ") << "the first level's three dots stay";
    PartStarted(two, 1);
    EXPECT_EQ(Row(), "++-  ");
    PartStarted(Level("One", 1), 0);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f) << "and so does the row's visibility";
}

// Four parts meet two dots, so only two are used. Part index 3 lies past the last dot and has to
// light both without reading beyond the list.
TEST_F(LevelPartsTest, MorePartsThanDotsUseEveryDotAvailable) {
    Build(2);
    const LevelData* four = Level("Four", 4);
    PartStarted(four, 3);
    EXPECT_EQ(Row(), "++");
}

// The null check comes before the one-time set-up; otherwise this event would fix the dot count
// and no later level could change it.
TEST_F(LevelPartsTest, AMissingPartIsReportedAndChangesNothing) {
    Build();
    const LevelData* level = Level("Three", 3);
    LevelController::OnLoadLevelPart.Raise(level, nullptr, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, " Level part is null"));
    EXPECT_EQ(Row(), ".....");
    EXPECT_TRUE(parts->CurrentDots().empty()) << "the set-up waits for a real part";
}

TEST_F(LevelPartsTest, ADestroyedDotIsReportedAndStopsTheTint) {
    Build();
    const LevelData* level = Level("Four", 4);
    PartStarted(level, 0);
    scene.Destroy(&dots[2]->gameObject());
    // Part 3 would light all four dots, but tinting runs in order and ends at the destroyed third
    // one. Dots 0 and 1 are lit, while dot 3 keeps the inactive colour from the first event.
    PartStarted(level, 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, " _currentLevelPartDots[2] is null"));
    EXPECT_EQ(dots[0]->images[0]->GetColor(), kOn);
    EXPECT_EQ(dots[1]->images[0]->GetColor(), kOn);
    EXPECT_EQ(dots[3]->images[0]->GetColor(), kOff) << "dots after the gap keep their colour";
}

// The part started while the row is disabled is not caught up on enabling. The next event paints
// the whole row from its own index, so part 1 gives "++-".
TEST_F(LevelPartsTest, ADisabledRowIgnoresPartsAndKeepsItsDots) {
    Build();
    const LevelData* level = Level("Three", 3);
    PartStarted(level, 0);
    parts->SetEnabled(false);
    PartStarted(level, 2);
    EXPECT_EQ(Row(), "+--  ");
    parts->SetEnabled(true);
    PartStarted(level, 1);
    EXPECT_EQ(Row(), "++-  ");
}

// --- Hard-level announcement ------------------------------------------------------------------

class AnnouncerTest : public HudTest {
protected:
    // Linear easing makes the scale a straight line over time, so values in mid-animation can be
    // worked out by hand. The two 0.2 s delays are the component's own and are not set here.
    void Build() {
        engine::GameObject& o = UiObject("Announcer")->gameObject();
        announcer = o.AddComponent<HardLevelAnnouncerUI>();
        content = UiObject("Content", &o.transform());
        announcer->dataParent = content;
        announcer->appearDuration = 0.25f;
        announcer->appearEase = engine::Ease::Linear;
        announcer->stayDuration = 0.5f;
        announcer->disappearDuration = 0.25f;
        announcer->disappearEase = engine::Ease::Linear;
        scene.Begin();
    }
    float Scale() const { return content->transform().LocalScale().x; }

    HardLevelAnnouncerUI* announcer = nullptr;
    engine::RectTransform* content = nullptr;
};

// Counted from the load, the content starts growing at 0.2 s, is full from 0.45 s, starts
// shrinking at 1.15 s and is gone at 1.4 s. The waits are multiples of 1/32 s, which a float holds
// exactly, so adding them up brings no rounding error.
TEST_F(AnnouncerTest, AHardLevelGrowsTheContentAfterItsDelayHoldsItAndShrinksItAway) {
    Build();
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    Frames(1);  // the timeline is built on the first frame
    Loaded(Level("Hard", 1, true));
    // 0.2 s delay, 0.25 s growing, 0.5 s held, 0.2 s delay, 0.25 s shrinking.
    Seconds(0.1875f);
    EXPECT_FLOAT_EQ(Scale(), 0.0f) << "still waiting out the 0.2 s delay";
    Seconds(0.1875f);  // 0.375 s
    // 0.175 s into a growth of 0.25 s gives a scale of 0.7.
    EXPECT_NEAR(Scale(), (0.375f - 0.2f) / 0.25f, 1e-3f);
    Seconds(0.625f);  // 1.0 s
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    Seconds(0.28125f);  // 1.28125 s
    // 0.13125 s into the shrinking gives 1 - 0.525 = 0.475.
    EXPECT_NEAR(Scale(), 1.0f - (1.28125f - 1.15f) / 0.25f, 1e-3f);
    Seconds(0.125f);  // 1.40625 s
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    EXPECT_NEAR(announcer->AppearSequence().Duration(), 0.4f + 0.25f + 0.5f + 0.25f, 1e-4f);
}

// The second easy level arrives 0.5 s into the hard one's announcement, inside the full-size
// stretch from 0.45 s to 1.15 s, so any stop or reset would show as a scale other than 1.
TEST_F(AnnouncerTest, OtherLevelsAnnounceNothingAndLetARunningAnnouncementPlayOn) {
    Build();
    Frames(1);
    Loaded(Level("Easy", 1));
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    Loaded(Level("Hard", 1, true));
    Seconds(0.5f);
    Loaded(Level("Easy2", 1));
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

// The announcement's content may go away before the announcer: a later hard level then shows
// nothing instead of reaching the freed content.
TEST_F(AnnouncerTest, AHardLevelAfterTheContentIsDestroyedAnnouncesNothing) {
    Build();
    Frames(1);
    scene.Destroy(&content->gameObject());
    Frames(1);  // the content's memory is freed at the end of the frame
    Loaded(Level("Hard", 1, true));
    Seconds(0.5f);
    // Half a second is well inside the 1.4 s an announcement lasts, so not playing here means it
    // never started, not that it has already finished.
    EXPECT_FALSE(announcer->AppearSequence().IsPlaying());
}

// The second load comes at 0.6 s, while the content is held at full size. One frame later the
// scale is 0 because the new run is in its opening delay, and after 0.45 s more it is full again.
TEST_F(AnnouncerTest, AHardLevelAnnouncedAgainRestartsFromNothing) {
    Build();
    Frames(1);
    const LevelData* hard = Level("Hard", 1, true);
    Loaded(hard);
    Seconds(0.6f);
    ASSERT_FLOAT_EQ(Scale(), 1.0f);
    Loaded(hard);
    Frames(1);
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    Seconds(0.45f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

// The event finds no timeline yet and is not remembered for later. At 1.0 s a running announcement
// would be at full size, so a scale of 0 shows that none was started.
TEST_F(AnnouncerTest, AHardLevelLoadedBeforeTheFirstFrameIsNotAnnounced) {
    Build();
    Loaded(Level("Hard", 1, true));
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
}

// --- Progression strip ------------------------------------------------------------------------

class ProgressionTest : public HudTest {
protected:
    // The steps are created as children of the strip before the InGameProgressionUI is added and
    // are never assigned to it, so it has to collect them itself.
    void Build(int count = 5) {
        engine::GameObject& strip = UiObject("Strip")->gameObject();
        for (int i = 0; i < count; ++i) {
            engine::RectTransform* rect = UiObject("Step" + std::to_string(i), &strip.transform());
            rect->SetAnchors(engine::Vec2(0.5f), engine::Vec2(0.5f));
            rect->SetSizeDelta(engine::Vec2(100.0f, 80.0f));
            auto* element = rect->gameObject().AddComponent<ProgressionUIElement>();
            element->text = rect->gameObject().AddComponent<engine::Text>();
            elements.push_back(element);
        }
        arrow = UiObject("Arrow", &strip.transform());
        // Starts away from zero and under the strip itself, so both the new parent and the zero
        // position checked later must come from UpdateView.
        arrow->SetAnchoredPosition(engine::Vec2(300.0f, 12.0f));
        progression = strip.AddComponent<InGameProgressionUI>();
        progression->arrowParent = arrow;
        scene.Begin();
    }
    std::string Numbers() const {
        std::string s;
        for (ProgressionUIElement* e : elements) s += (s.empty() ? "" : " ") + e->text->GetText();
        return s;
    }
    engine::Vec2 Size(int i) const {
        return elements[static_cast<size_t>(i)]->GetComponent<engine::RectTransform>()->SizeDelta();
    }

    std::vector<ProgressionUIElement*> elements;
    engine::RectTransform* arrow = nullptr;
    InGameProgressionUI* progression = nullptr;
};

struct ViewCase {
    int index;
    const char* numbers;
    int selected;
};

class ProgressionViewTest : public ProgressionTest, public ::testing::WithParamInterface<ViewCase> {};

// The index is split by the block length of five: 7 falls in the second block, which starts at
// number 6, and 7 mod 5 selects element 2. The selected element grows by a factor of 1.2, from 100
// x 80 to 120 x 96.
TEST_P(ProgressionViewTest, ShowsTheBlockThatHoldsTheIndexWithItsMarkerSelected) {
    Build();
    // Stops the test early, since the loop and the parent check below index five elements.
    ASSERT_EQ(progression->Elements().size(), 5u);
    progression->UpdateView(GetParam().index);
    EXPECT_EQ(Numbers(), GetParam().numbers);
    // The size change is animated, so the check waits until it has finished.
    Seconds(0.2f);
    for (int i = 0; i < 5; ++i) {
        const engine::Vec2 expected =
            i == GetParam().selected ? engine::Vec2(120.0f, 96.0f) : engine::Vec2(100.0f, 80.0f);
        EXPECT_NEAR(Size(i).x, expected.x, 1e-3f) << "element " << i;
        EXPECT_NEAR(Size(i).y, expected.y, 1e-3f) << "element " << i;
    }
    EXPECT_EQ(arrow->transform().Parent(), &elements[static_cast<size_t>(GetParam().selected)]->transform());
    EXPECT_EQ(arrow->LocalPosition(), engine::Vec2(0.0f));
}

// Indices 4 and 5 sit on either side of a block edge: 4 selects the last marker of 1 to 5, while 5
// turns to 6 to 10 and selects the first.
INSTANTIATE_TEST_SUITE_P(Indices, ProgressionViewTest,
                         ::testing::Values(ViewCase{7, "6 7 8 9 10", 2}, ViewCase{5, "6 7 8 9 10", 0},
                                           ViewCase{0, "1 2 3 4 5", 0}, ViewCase{4, "1 2 3 4 5", 4},
                                           ViewCase{23, "21 22 23 24 25", 3}));

TEST_F(ProgressionTest, ASelectedMarkerShrinksBackWhenAnotherIsSelected) {
    Build();
    progression->UpdateView(1);
    Seconds(0.2f);
    progression->UpdateView(2);
    // Catches the old marker partway through shrinking, which a size set in one jump would fail.
    // By 0.21875 s in total both markers have settled.
    Seconds(0.09375f);
    EXPECT_GT(Size(1).x, 100.0f);
    EXPECT_LT(Size(1).x, 120.0f);
    Seconds(0.125f);
    EXPECT_NEAR(Size(1).x, 100.0f, 1e-3f);
    EXPECT_NEAR(Size(2).x, 120.0f, 1e-3f);
}

// With no elements there is no block to divide the index into, so the call has to return without
// moving the arrow from the strip.
TEST_F(ProgressionTest, AnEmptyStripHasNothingToShow) {
    Build(0);
    progression->UpdateView(3);
    EXPECT_EQ(arrow->transform().Parent()->gameObject().Name(), "Strip");
}

// --- Level name and settings switch -----------------------------------------------------------

TEST_F(HudTest, TheDebugLabelNamesTheLevelAssetWhileEnabled) {
    engine::GameObject& o = UiObject("Debug")->gameObject();
    auto* label = o.AddComponent<DebugLevelName>();
    scene.Begin();
    auto* text = o.GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr) << "the label brings its text component";
    Loaded(Level("Level13", 1));
    EXPECT_EQ(text->GetText(), "Level13");
    label->SetEnabled(false);
    Loaded(Level("Level14", 1));
    EXPECT_EQ(text->GetText(), "Level13");
}

// The test never links the button to the manager, so ParametersButton has to pass the press on and
// the manager flips the pop-up's active state. It starts inactive, so presses open, close and open
// it.
TEST_F(HudTest, TheSettingsButtonOpensThePopUpAndASecondPressClosesIt) {
    engine::GameObject& screen = UiObject("Screen")->gameObject();
    auto* manager = screen.AddComponent<UIInGameScreenManager>();
    engine::GameObject& popUp = UiObject("PopUp", &screen.transform())->gameObject();
    popUp.SetActive(false);
    manager->SetParametersPopUp(&popUp);
    engine::GameObject& buttonObject = UiObject("Settings", &screen.transform())->gameObject();
    auto* button = buttonObject.AddComponent<engine::Button>();
    buttonObject.AddComponent<ParametersButton>();
    scene.Begin();

    button->OnClick().Raise();
    EXPECT_TRUE(popUp.ActiveSelf());
    button->OnClick().Raise();
    EXPECT_FALSE(popUp.ActiveSelf());
    manager->SetEnabled(false);  // listens for its whole life, not only while enabled
    button->OnClick().Raise();
    EXPECT_TRUE(popUp.ActiveSelf());
}

}  // namespace

// --- Tutorial hint ----------------------------------------------------------------------------

namespace {

// A teaching part's hint shows for that part only; parts without one hide it.
TEST_F(HudTest, TheTutorialHintShowsTheTeachingPartsLineAndHidesForOtherParts) {
    // The component sits on the holder while only the pill below it is switched on and off, so
    // hiding the hint never deactivates the object that has to hear the next part.
    engine::GameObject& holder = UiObject("TutorialHint")->gameObject();
    engine::GameObject& pill = UiObject("Pill", &holder.transform())->gameObject();
    auto* text = pill.AddComponent<engine::Text>();
    auto* hint = holder.AddComponent<TutorialHintUI>();
    hint->text = text;
    hint->content = &pill;
    pill.SetActive(false);
    scene.Begin();

    const LevelData* level = Level("Teaching", 2);
    // Only the first part gets a line; the second keeps its default, which counts as having no
    // hint.
    partStore[0]->tutorialHint = "Walls never move";
    PartStarted(level, 0);
    EXPECT_TRUE(pill.ActiveSelf());
    EXPECT_EQ(text->GetText(), "Walls never move");
    PartStarted(level, 1);
    EXPECT_FALSE(pill.ActiveSelf());
    PartStarted(level, 0);
    EXPECT_TRUE(pill.ActiveSelf());

    // The count is compared with its own earlier value, so other subscribers to the static event
    // do not matter; destroying the holder has to remove exactly one.
    const int listeners = LevelController::OnLoadLevelPart.SubscriberCount();
    scene.Destroy(&holder);
    loop.StepFrames(1);
    EXPECT_EQ(LevelController::OnLoadLevelPart.SubscriberCount(), listeners - 1);
}

}  // namespace
