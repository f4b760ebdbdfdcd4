// The whole interface as the game builds it: laid out for every portrait phone from 9:16 to 9:21
// (inside the screen, fingers-sized controls that do not overlap, readable text), and played
// through with real taps: settings, a win and Continue, a loss and Try again, Home.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/GameUiBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/data/LevelData.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/feedback/HapticsManager.h"
#include "framework/feedback/SoundManager.h"
#include "framework/level/LevelController.h"
#include "framework/level/LevelLoader.h"
#include "framework/level/PlayerController.h"
#include "framework/level/RandomManager.h"
#include "framework/support/UiTestKit.h"
#include "framework/ui/CallbackButtons.h"
#include "framework/ui/HardLevelAnnouncerUI.h"
#include "framework/ui/HomeSprites.h"
#include "framework/ui/ParametersPopUp.h"
#include "framework/ui/UILevelPartDot.h"
#include "framework/ui/UILevelParts.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIPage.h"
#include "framework/ui/UIPageFade.h"
#include "framework/ui/UiSprites.h"
#include "framework/ui/WinEmoji.h"

using namespace _LMR;
using engine::Rect;
using engine::Vec2;

namespace {

// --- Layout -----------------------------------------------------------------------------------

struct Screen {
    // Serves as the suffix of the test's name and, through PrintTo, as the parameter's text in
    // failures.
    const char* name;
    Vec2 pixels;
};

// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of Screen.
void PrintTo(const Screen& screen, std::ostream* os) { *os << screen.name; }

// Builds the interface anew for each phone size and for each test, with the overlays opened, so
// that the tests can measure everything at rest without tapping.
class GameUiLayoutTest : public uitest::UiTest, public ::testing::WithParamInterface<Screen> {
protected:
    // The screen size is set before the interface is built, and the canvas size is read last,
    // after the scene has begun. Keep that order: the tests compare rectangles with the canvas
    // size stored here.
    void SetUp() override {
        uitest::UiTest::SetUp();
        engine::Canvas::SetScreenSize(GetParam().pixels);
        ui = BuildGameUi(scene, layout);
        scene.Begin();
        // Everything on show at once: the pop-up open, the announcement at full size.
        ui.settingsPopUp->gameObject().SetActive(true);
        ui.hardLevelAnnouncer->dataParent->transform().SetLocalScale(engine::Vec3(1.0f));
        canvas = ui.canvas->CanvasSize();
    }

    // Gathers the components of one type from the canvas object's tree. The list is made on each
    // call, and the pointers in it stay owned by their objects.
    template <typename T>
    std::vector<T*> All() const {
        std::vector<T*> found;
        ui.canvas->gameObject().GetComponentsInChildren<T>(found);
        return found;
    }
    // In canvas units, with x and y at the lower left corner and y growing upwards. The
    // component's object must have a RectTransform.
    static Rect RectOf(const engine::Component* c) { return c->GetComponent<engine::RectTransform>()->CanvasRect(); }
    // The page (or the pop-up, which covers its page) a control belongs to.
    std::string Layer(engine::Component* c) const {
        // Climbs from the control to the root and stops at the first match, so the nearest layer
        // wins. A control outside the pop-up and every page gets the empty name and is grouped
        // with others like it.
        for (engine::Transform* t = &c->transform(); t != nullptr; t = t->Parent()) {
            if (&t->gameObject() == &ui.settingsPopUp->gameObject()) return "SettingsPopUp";
            if (t->gameObject().GetComponent<UIPage>() != nullptr) return t->gameObject().Name();
        }
        return "";
    }

    // The very values the interface was built with; the tests read safeTop and safeBottom from
    // here instead of repeating numbers.
    UiLayout layout;
    GameUi ui;
    Vec2 canvas{0.0f};
};

TEST_P(GameUiLayoutTest, TheCanvasIsAlways1080UnitsWideAndAsTallAsTheScreenMakesIt) {
    EXPECT_NEAR(canvas.x, 1080.0f, 1e-2f);
    // The width is fixed and the height follows the screen's shape. 720 by 1440 pixels gives 1080
    // * 1440 / 720 = 2160 units, and 1170 by 2532 gives about 2337.2.
    EXPECT_NEAR(canvas.y, 1080.0f * GetParam().pixels.y / GetParam().pixels.x, 1e-1f);
    EXPECT_NEAR(UIManager::Width(), 1080.0f, 1e-2f);
}

TEST_P(GameUiLayoutTest, EveryPictureAndLabelLiesInsideTheScreen) {
    for (engine::Graphic* g : All<engine::Graphic>()) {
        const Rect r = RectOf(g);
        const std::string& name = g->gameObject().Name();
        // Half a unit of slack on each side absorbs rounding in the anchors and the canvas scale.
        EXPECT_GE(r.x, -0.5f) << name;
        EXPECT_GE(r.y, -0.5f) << name;
        EXPECT_LE(r.x + r.width, canvas.x + 0.5f) << name;
        EXPECT_LE(r.y + r.height, canvas.y + 0.5f) << name;
    }
}

TEST_P(GameUiLayoutTest, EveryControlIsAtLeastAFingerWideAndNoneOverlapsAnotherOfItsPage) {
    std::vector<engine::Selectable*> controls = All<engine::Selectable>();
    // The exact count makes sure the loops below saw every control. Adding or removing one means
    // changing this number and the sum in its message: 3 + 6 + 3 + 2.
    ASSERT_EQ(controls.size(), 14u) << "three on the play screen, six in the settings, three and two on the end pages";
    std::map<std::string, std::vector<engine::Selectable*>> byLayer;
    for (engine::Selectable* c : controls) {
        const Rect r = RectOf(c);
        EXPECT_GE(r.height, kMinTouchTargetUnits - 0.01f) << c->gameObject().Name();
        EXPECT_GE(r.width, kMinTouchTargetUnits - 0.01f) << c->gameObject().Name();
        // Pages lie on top of each other and share screen space, so controls are compared just
        // within their own layer.
        byLayer[Layer(c)].push_back(c);
    }
    for (const auto& [layer, list] : byLayer)
        for (size_t i = 0; i < list.size(); ++i)
            for (size_t j = i + 1; j < list.size(); ++j) {
                // Starting j after i takes each pair once and keeps a control from being compared
                // with itself.
                const Rect a = RectOf(list[i]), b = RectOf(list[j]);
                // Two rectangles overlap when they do so in both directions. The comparisons are
                // strict, so neighbours that merely touch pass: with one control from 0 to 168 and
                // the next starting at 168, 168 < 168 is false.
                const bool overlap =
                    a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
                EXPECT_FALSE(overlap) << layer << ": " << list[i]->gameObject().Name() << " and "
                                      << list[j]->gameObject().Name();
            }
}

TEST_P(GameUiLayoutTest, ThePlayScreensBarStaysClearOfTheNotchAndAboveTheAnnouncement) {
    // y grows upwards, so the limit below the notch is the canvas height less the top inset.
    const float top = canvas.y - layout.safeTop;
    // The buttons may be of different types, so the list names their common base class.
    for (engine::Component* c : std::vector<engine::Component*>{ui.settingsButton, ui.inGameRestartButton}) {
        EXPECT_NEAR(RectOf(c).y + RectOf(c).height, top, 0.5f) << c->gameObject().Name();
    }
    const Rect dots = RectOf(ui.levelParts);
    // The top of the dots must not rise above the bottom of the buttons; the half unit again
    // allows for rounding.
    EXPECT_LT(dots.y + dots.height, RectOf(ui.settingsButton).y + 0.5f);
    const Rect banner = RectOf(ui.hardLevelAnnouncer->dataParent.Get());
    // SetUp put the announcement at full scale, so this measures it at its largest.
    EXPECT_LT(banner.y + banner.height, dots.y) << "the announcement must not cover the dots";
    // The end pages' buttons stand clear of the home indicator and below their panel.
    for (engine::Component* c : std::vector<engine::Component*>{ui.endWinHomeButton, ui.endLoseHomeButton})
        EXPECT_NEAR(RectOf(c).y, layout.safeBottom, 0.5f);
}

// WCAG contrast of two colours given in sRGB.
float Luminance(const engine::Color& c) {
    // Undoes the sRGB curve, which is a straight line near black and a power above it. The weights
    // below hold for linear light, so adding the raw channels would give wrong ratios.
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
// The order of the arguments does not matter. Black and white give 1.05 / 0.05 = 21, the highest
// ratio, and two equal colours give 1.
float Contrast(const engine::Color& a, const engine::Color& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
// What the eye sees where a translucent colour lies on an opaque one: at an alpha of 0 the lower
// colour remains, at 1 the upper one covers it.
engine::Color Over(const engine::Color& top, const engine::Color& below) {
    return engine::Color::Lerp(below, top, top.a);
}

TEST_P(GameUiLayoutTest, EveryLabelReadsOnItsBackingOverTheDarkestAndTheBrightestBoard) {
    std::vector<engine::Text*> texts = All<engine::Text>();
    ASSERT_GE(texts.size(), 8u);
    for (engine::Text* text : texts) {
        // The backing is the nearest image that is not fully transparent, looking at the label's
        // own object first and then at its parents. An invisible image is passed over because it
        // adds nothing behind the text.
        const engine::Image* backing = nullptr;
        for (engine::Transform* t = &text->transform(); t != nullptr && backing == nullptr; t = t->Parent())
            if (const auto* image = t->gameObject().GetComponent<engine::Image>(); image && image->GetColor().a > 0.0f)
                backing = image;
        ASSERT_NE(backing, nullptr) << text->gameObject().Name() << " has nothing behind it";
        // A translucent backing lets the board through, so both extremes are tried. White text on
        // black at half alpha reaches 21 over a black board, but over a white one the backing
        // turns mid grey and the ratio falls to about 3.98, which fails.
        for (const engine::Color& board : {engine::Color::Black(), engine::Color::White()}) {
            const float ratio = Contrast(text->GetColor(), Over(backing->GetColor(), board));
            // 4.5 is the WCAG AA minimum for text of normal size. Larger text may go lower by that
            // standard, but all labels are held to the same limit here.
            EXPECT_GE(ratio, 4.5f) << text->gameObject().Name() << " on " << backing->gameObject().Name();
        }
    }
}

TEST_P(GameUiLayoutTest, TheLongestLabelsFitTheirBoxes) {
    // Puts the widest expected texts in place before the loop, which then measures these along
    // with the fixed labels.
    ui.levelNumberText->SetText("Level 9999");
    ui.endWinTitle->SetText("Level 9999 cleared!");
    for (engine::Text* text : All<engine::Text>()) {
        // DejaVu Sans averages about 0.6 em per character of this kind of text.
        const float width = static_cast<float>(text->GetText().size()) * text->FontSize() * 0.6f;
        const Rect r = RectOf(text);
        EXPECT_LE(width, r.width) << text->gameObject().Name() << ": \"" << text->GetText() << "\"";
        EXPECT_LE(static_cast<float>(text->FontSize()), r.height) << text->gameObject().Name();
    }
}

TEST_P(GameUiLayoutTest, EveryPictureIsOneTheProjectDraws) {
    // Names are checked against the interface's own list; the coin is the one picture allowed from
    // the home screen's list.
    auto known = [](const std::string& name) {
        return std::find(UiSprites::kAll.begin(), UiSprites::kAll.end(), name) != UiSprites::kAll.end() ||
               name == HomeSprites::kCoin;  // the coin beside a hint's price
    };
    for (engine::Image* image : All<engine::Image>()) {
        // An image may have no sprite at all, so just the names that are set are looked up.
        if (image->GetSprite().IsSet()) {
            EXPECT_TRUE(known(image->GetSprite().name)) << image->GetSprite().name;
        }
    }
    for (engine::RawImage* image : All<engine::RawImage>()) {
        if (image->GetTexture().IsSet()) {
            EXPECT_TRUE(known(image->GetTexture().name)) << image->GetTexture().name;
        }
    }
    // These two hold a list to pick from, so the whole list is checked and not just the picture on
    // show at the moment.
    for (WinEmoji* emoji : {ui.winPicture, ui.winEmoji}) {
        ASSERT_FALSE(emoji->Sprites().empty());
        for (const engine::Sprite& s : emoji->Sprites()) EXPECT_TRUE(known(s.name)) << s.name;
    }
}

// Each test above runs once per phone. The pixel widths differ on purpose of the check: 720 lies
// below the 1080 unit canvas and 1440 above it, so the scale goes both ways. Names may hold
// letters, digits and underscores, hence 19_5 for 19.5.
INSTANTIATE_TEST_SUITE_P(Phones, GameUiLayoutTest,
                         ::testing::Values(Screen{"Ratio9x16", {1080.0f, 1920.0f}},
                                           Screen{"Ratio9x18", {720.0f, 1440.0f}},
                                           Screen{"Ratio9x19_5", {1170.0f, 2532.0f}},
                                           Screen{"Ratio9x20", {1080.0f, 2400.0f}},
                                           Screen{"Ratio9x21", {1440.0f, 3360.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Played through with taps -----------------------------------------------------------------

class GameUiFlowTest : public uitest::UiTest {
protected:
    // Sets up a small game of three levels with three parts each and runs it until the first level
    // is on screen. The flow tests start from that state.
    void SetUp() override {
        uitest::UiTest::SetUp();
        for (int i = 0; i < 3; ++i) {
            auto level = std::make_unique<LevelData>(fmt::format("Level{}", i + 1));
            for (int p = 0; p < 3; ++p) {
                parts.push_back(std::make_unique<LevelPartData>(fmt::format("Level{}_{}", i + 1, p)));
                // The level keeps a plain pointer while parts owns the object. The pointer stays
                // good when the vector grows, because just the unique_ptr moves, not the data it
                // points to.
                level->levelParts.push_back(parts.back().get());
            }
            // Taken before the move on the next line, after which the local pointer is null.
            main.levels.push_back(level.get());
            levels.push_back(std::move(level));
        }
        // The order the app assembles the scene in: UI first, then the managers.
        ui = BuildGameUi(scene);
        scene.CreateObject("GameManager")->AddComponent<uitest::TestGameManager>();
        scene.CreateObject("RandomManager")->AddComponent<RandomManager>();
        scene.CreateObject("Sound")->AddComponent<SoundManager>();
        scene.CreateObject("Haptics")->AddComponent<HapticsManager>();
        auto* loader = scene.CreateObject("LevelLoader")->AddComponent<LevelLoader>();
        // Given before any frame runs, so the levels are there when the loader first needs them.
        loader->mainLevelsContainer = &main;
        controller = scene.CreateObject("LevelController")->AddComponent<LevelController>();
        // These waits are shorter than the half second the tests let pass after each win or loss,
        // so a wait is over by the time they look. Raising them means raising those times too.
        controller->waitBeforeNextLevelPart = 0.25f;
        controller->waitBeforeWin = 0.25f;
        controller->waitBeforeLose = 0.25f;
        // Time for the managers to start and the play screen to fade in fully, which the first
        // test checks.
        Seconds(0.5f);
    }

    // Sends a press and a release at the same point through the event system, so whatever lies on
    // top receives them, which need not be the target. The position is a share of the target's
    // rectangle in screen pixels: (0, 0.5) is the left end at mid-height. One frame then runs.
    void Tap(const engine::Component* target, Vec2 at = Vec2(0.5f)) {
        const Rect r = target->GetComponent<engine::RectTransform>()->ScreenRect();
        const Vec2 p(r.x + r.width * at.x, r.y + r.height * at.y);
        ui.eventSystem->PointerDown(p);
        ui.eventSystem->PointerUp(p);
        Frames(1);
    }
    // The alpha must be exactly 1, so a page still fading in does not count. Shown and Gone are
    // not opposites: in the middle of a fade both are false.
    static bool Shown(const UIPage* page) {
        return page->IsVisible() && page->GetCanvasGroup()->Alpha() == 1.0f && page->GetCanvasGroup()->Interactable();
    }
    static bool Gone(const UIPage* page) {
        return !page->IsVisible() && page->GetCanvasGroup()->Alpha() == 0.0f &&
               !page->GetCanvasGroup()->BlocksRaycasts();
    }
    // Starts the win of each part and gives it half a second. The wait after a win takes 0.25 s,
    // so on return the win page has been on its way for about 0.25 s and may still be fading in.
    void WinEveryPart() {
        for (int p = 0; p < 3; ++p) {
            controller->WinSequenceStart();
            Seconds(0.5f);
        }
    }
    // Counts from zero: the level shown as "Level 1" has index 0.
    int Index() const { return LevelLoader::GlobalLevelIndex(); }

    // levels and parts own the data that the container and the loader reach through plain
    // pointers.
    std::vector<std::unique_ptr<LevelData>> levels;
    std::vector<std::unique_ptr<LevelPartData>> parts;
    LevelDataContainer main;
    GameUi ui;
    // Belongs to the scene; kept here so that tests can start a win or a loss without playing.
    LevelController* controller = nullptr;
};

TEST_F(GameUiFlowTest, TheGameStartsOnThePlayScreenWithTheSavedLevelAndItsDots) {
    EXPECT_EQ(GameManager::CurrentState(), GameState::InGame);
    EXPECT_TRUE(Shown(ui.inGamePage));
    // The pages have different types, so they are cast to their common base for the list.
    for (UIPage* page :
         {static_cast<UIPage*>(ui.homePage), static_cast<UIPage*>(ui.endWinPage), static_cast<UIPage*>(ui.endLosePage)})
        EXPECT_TRUE(Gone(page)) << page->gameObject().Name();
    EXPECT_EQ(ui.levelNumberText->GetText(), "Level 1");
    EXPECT_FALSE(ui.settingsPopUp->gameObject().ActiveSelf());
    int activeDots = 0;
    // Counts the dots switched on rather than all that exist, and expects one for each of the
    // level's three parts.
    for (auto& dot : ui.levelParts->levelPartDots) activeDots += dot->gameObject().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(activeDots, 3);
}

TEST_F(GameUiFlowTest, TheSettingsOpenOverTheBoardChangeAndSaveEverythingAndClose) {
    Tap(ui.settingsButton);
    ASSERT_TRUE(ui.settingsPopUp->gameObject().ActiveSelf());
    EXPECT_TRUE(PlayerController::BlockInput);
    // The starting volume, read before anything has changed it.
    EXPECT_NEAR(ui.musicSlider->Value(), 0.33f, 1e-5f);

    Tap(ui.musicSlider, Vec2(0.0f, 0.5f));  // the far left end of the slider
    // The fallback of -1 lies outside the slider's range, so a value that was not saved cannot
    // pass for a saved 0.
    EXPECT_NEAR(engine::PrefsStore::Instance().GetFloat("BackgroundMusicVolume", -1.0f), 0.0f, 1e-4f);
    Tap(ui.effectsSlider, Vec2(1.0f, 0.5f));
    EXPECT_NEAR(engine::PrefsStore::Instance().GetFloat("SoundEffectVolume", -1.0f), 1.0f, 1e-4f);
    Tap(ui.hapticsToggle);
    // Turned off, the switch is stored as 0; the fallback of -1 again tells that from a missing
    // entry.
    EXPECT_EQ(engine::PrefsStore::Instance().GetInt("HapticsEnabled", -1), 0);
    EXPECT_EQ(ui.hapticsToggleImage->GetSprite().name, UiSprites::kIconHapticsOff);

    Tap(ui.settingsCloseButton);
    EXPECT_FALSE(ui.settingsPopUp->gameObject().ActiveSelf());
    EXPECT_FALSE(PlayerController::BlockInput);

    Tap(ui.settingsButton);
    EXPECT_FALSE(ui.hapticsToggle->IsOn()) << "reopened with the saved switch";
    // The pop-up covers the whole screen: a tap beside its panel, on the settings button's
    // spot or on the board, reaches nothing below it.
    Tap(ui.settingsButton);
    // The tap above aimed at the settings button while the pop-up was open, and neither closed it
    // nor reached the button.
    EXPECT_TRUE(ui.settingsPopUp->gameObject().ActiveSelf());
    EXPECT_EQ(ui.eventSystem->Raycast(ui.settingsButton->GetComponent<engine::RectTransform>()->ScreenRect().Center())
                  ->gameObject()
                  .Name(),
              "Backdrop");
    Tap(ui.settingsResumeButton);
    EXPECT_FALSE(ui.settingsPopUp->gameObject().ActiveSelf());
}

TEST_F(GameUiFlowTest, ClearingALevelShowsItsNumberAndContinueLoadsTheNext) {
    WinEveryPart();
    // Lets the fades finish, since WinEveryPart returns while they may still be running.
    Seconds(0.5f);
    EXPECT_EQ(GameManager::CurrentState(), GameState::EndWin);
    EXPECT_TRUE(Shown(ui.endWinPage));
    EXPECT_TRUE(Gone(ui.inGamePage));
    // The title names the level just cleared, not the one that Continue will load.
    EXPECT_EQ(ui.endWinTitle->GetText(), "Level 1 cleared!");
    // The test accepts whichever picture of the list was picked, so it does not depend on the
    // choice.
    const std::string picture = ui.winPicture->GetComponent<engine::Image>()->GetSprite().name;
    EXPECT_TRUE(std::any_of(ui.winPicture->Sprites().begin(), ui.winPicture->Sprites().end(),
                            [&](const engine::Sprite& s) { return s.name == picture; }));

    Tap(ui.continueButton);
    // The level, the state and the label change within the tap's single frame; the pages need the
    // half second below to swap.
    EXPECT_EQ(Index(), 1);
    EXPECT_EQ(GameManager::CurrentState(), GameState::InGame);
    EXPECT_EQ(ui.levelNumberText->GetText(), "Level 2");
    Seconds(0.5f);
    EXPECT_TRUE(Shown(ui.inGamePage));
    EXPECT_TRUE(Gone(ui.endWinPage));
}

TEST_F(GameUiFlowTest, ContinuePopsInWithEveryLevelClearedPage) {
    const engine::Transform& button = ui.continueButton->transform();
    EXPECT_FLOAT_EQ(button.LocalScale().x, 1.0f) << "at rest while the page is hidden";
    // The second round shows that the animation starts afresh each time the page appears, not just
    // the first time.
    for (int round = 0; round < 2; ++round) {
        WinEveryPart();  // the page's show was asked for 0.25 s ago
        EXPECT_LT(button.LocalScale().x, 1.0f) << "round " << round;
        Seconds(0.5f);
        EXPECT_NEAR(button.LocalScale().x, 1.0f, 1e-4f) << "round " << round;
        // Leaves the win page and returns to play, so that the next round can win again.
        Tap(ui.endWinRestartButton);
        Seconds(0.5f);
    }
}

TEST_F(GameUiFlowTest, FailingALevelOffersTryAgainWhichReplaysTheSameLevel) {
    controller->LoseSequenceStart();
    // Covers the 0.25 s wait before the loss and the fade of the page after it.
    Seconds(0.75f);
    EXPECT_EQ(GameManager::CurrentState(), GameState::EndLose);
    EXPECT_TRUE(Shown(ui.endLosePage));
    int loads = 0;
    const LevelData* loaded = nullptr;
    // Subscribed once the first level is already loaded, so the count holds just what the tap
    // causes.
    LevelLoader::OnLoadLevelData.Subscribe([&](const LevelData* l) {
        ++loads;
        loaded = l;
    });
    Tap(ui.endLoseRestartButton);
    EXPECT_EQ(loads, 1);
    // Compares pointers, so it must be the same level object and not merely one with equal
    // contents.
    EXPECT_EQ(loaded, main.levels[0]);
    EXPECT_EQ(Index(), 0);
    Seconds(0.5f);
    EXPECT_TRUE(Shown(ui.inGamePage));
    EXPECT_TRUE(Gone(ui.endLosePage));
}

TEST_F(GameUiFlowTest, TheRestartOnThePlayScreenReloadsTheLevel) {
    int loads = 0;
    LevelLoader::OnLoadLevelData.Subscribe([&](const LevelData*) { ++loads; });
    Tap(ui.inGameRestartButton);
    // Exactly one: a button wired twice would load the level twice.
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(controller->CurrentLevelPartIndex(), 0);
}

TEST_F(GameUiFlowTest, HomeFromTheSettingsClosesThemAndShowsTheHomePage) {
    Tap(ui.settingsButton);
    Tap(ui.settingsHomeButton);
    EXPECT_EQ(GameManager::CurrentState(), GameState::Home);
    EXPECT_FALSE(ui.settingsPopUp->gameObject().ActiveSelf());
    // Home has to give input back just as the close button does, or the board would stay blocked
    // after a return to play.
    EXPECT_FALSE(PlayerController::BlockInput);
    Seconds(0.5f);
    EXPECT_TRUE(Shown(ui.homePage));
    EXPECT_TRUE(Gone(ui.inGamePage));
}

TEST_F(GameUiFlowTest, AHiddenPageTakesNoTaps) {
    WinEveryPart();
    // The rest means nothing unless the page is hidden, so the test stops here otherwise.
    ASSERT_TRUE(Gone(ui.inGamePage));
    // The play screen's restart lies under nothing of the win page: a tap there reaches nothing.
    int restarts = 0;
    // Listens to the button's own signal, which would catch a click even if no level were loaded
    // by it.
    InGameRestartButton::Clicked.Subscribe([&] { ++restarts; });
    Tap(ui.inGameRestartButton);
    EXPECT_EQ(restarts, 0);
}

}  // namespace
