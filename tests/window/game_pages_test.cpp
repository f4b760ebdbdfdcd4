// The interface's pages in the real window, reached by real clicks and taps: the play screen's
// bar, the level-cleared page after winning level 1 by tapping its stacks, the settings pop-up
// after a click on the settings button, and the level-failed page. Each picture is checked for the
// elements the page must show, inside the rectangles the layout gives them.
#include <SDL2/SDL.h>

#include "app/GameUiBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/GameState.h"
#include "framework/data/LevelData.h"
#include "framework/feedback/HapticsManager.h"
#include "framework/feedback/SoundManager.h"
#include "framework/level/GameManager.h"
#include "framework/level/LevelLoader.h"
#include "framework/ui/CallbackButtons.h"
#include "framework/ui/LevelNumberUI.h"
#include "framework/ui/ParametersPopUp.h"
#include "framework/ui/UIPageFade.h"
#include "framework/ui/UiSprites.h"
#include "framework/ui/WinEmoji.h"
#include "game/StackCharacter.h"
#include "game/StackGridManager.h"
#include "game/StackManager.h"
#include "window/support/GameWindowTest.h"
#include "window/support/Pixels.h"

using namespace engine;
using namespace gamewindow;

namespace {

class GamePagesWindowTest : public GameWindowTest {
protected:
    const _LMR::GameUi& Ui() { return *window->Game().Interface(); }
    const _LMR::UiColors colors{};

    static Rect RectOf(const Component& c) { return c.GetComponent<RectTransform>()->ScreenRect(); }
    // A missing name fails the test but gives an empty rectangle, so the remaining checks still
    // run instead of following a null pointer.
    Rect RectOfNamed(const char* name) {
        GameObject* o = window->Game().GetScene().Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<RectTransform>()->ScreenRect() : Rect{};
    }

    // A round icon button: its disc in the button's colour, a white icon in its middle.
    void ExpectIconButton(const RgbaImage& image, const Rect& r, const Color& colour, const char* what) {
        // A disc fills about 79 % of the square round it (pi / 4), so asking for 45 % leaves room
        // for the icon on top.
        EXPECT_GT(ShareOfPixels(image, r, Near(colour, 0.1f), 0.05f), 0.45f) << what << ": its disc";
        EXPECT_GT(ShareOfPixels(image, r, Whitish(), 0.3f), 0.08f) << what << ": its icon";
        // The upper bound matters as much as the lower one: a solid white patch would pass as an
        // icon without it.
        EXPECT_LT(ShareOfPixels(image, r, Whitish(), 0.3f), 0.8f) << what << ": its icon";
    }
    // A wide labelled button: the pill in its colour, a white label over it.
    void ExpectTextButton(const RgbaImage& image, const Rect& r, const Color& colour, const char* what) {
        EXPECT_GT(ShareOfPixels(image, r, Near(colour, 0.1f), 0.1f), 0.5f) << what << ": its pill";
        EXPECT_GT(ShareOfPixels(image, r, Whitish(), 0.25f), 0.04f) << what << ": its label";
    }
    // White text on a dark ground.
    void ExpectText(const RgbaImage& image, const Rect& r, const char* what) {
        const float white = ShareOfPixels(image, r, Whitish());
        EXPECT_GT(white, 0.02f) << what;
        EXPECT_LT(white, 0.6f) << what << ": a white block is not text";
    }

    // Visibility alone is not enough, since a page can be visible while IsShowing still holds; a
    // picture taken then would not show its final look. The wait is limited, so callers assert the
    // result.
    bool UntilPageShown(const _LMR::UIPage* page) {
        return window->FramesUntil([&] { return page->IsVisible() && !page->IsShowing(); }, 1200);
    }

    // Searches from row 0, left to right, so the same board gives the same character. Returns null
    // when no top character is ready, which the caller must check.
    StackCharacter* AnyReadyTop() {
        for (int y = 0; y < window->Game().Grid()->Height(); ++y)
            for (int x = 0; x < window->Game().Grid()->Width(); ++x)
                if (StackCharacter* c = window->TopCharacterAt({x, y}); c && c->IsReady()) return c;
        return nullptr;
    }
};

TEST_F(GamePagesWindowTest, ThePlayScreenShowsTheLevelNumberAndItsTwoButtons) {
    OPEN_GAME_OR_RETURN();
    ASSERT_TRUE(UntilPageShown(Ui().inGamePage));
    const RgbaImage image = window->Picture("page_in_game");

    EXPECT_EQ(Ui().levelNumberText->GetText(), "Level 1");
    const Rect pill = RectOf(*Ui().levelNumber);
    // Asking for 60 % dark pixels leaves the rest to the white label drawn over the pill.
    EXPECT_GT(ShareOfPixels(
                  image, pill, [](const Color& c) { return Luma(c) < 0.35f; }, 0.1f),
              0.6f)
        << "the dark pill";
    ExpectText(image, RectOf(*Ui().levelNumberText), "the level number");
    ExpectIconButton(image, RectOf(*Ui().settingsButton), colors.secondary, "settings");
    ExpectIconButton(image, RectOf(*Ui().inGameRestartButton), colors.secondary, "restart");
    // Every element sits fully on screen, the bar clear of a status bar.
    for (const Rect& r : {pill, RectOf(*Ui().settingsButton), RectOf(*Ui().inGameRestartButton)}) {
        // Screen y grows upwards, so y + height is an element's top edge. On an image 960 high the
        // limit is 931.2, which leaves 28.8 free above the bar.
        EXPECT_GE(r.x, 0.0f);
        EXPECT_LE(r.x + r.width, static_cast<float>(image.width));
        EXPECT_LE(r.y + r.height, static_cast<float>(image.height) * 0.97f);
        EXPECT_GE(r.width, 44.0f) << "a touch target of at least 44 points";
    }
    EXPECT_EQ(Errors(), "") << "every picture and the font were found";
}

TEST_F(GamePagesWindowTest, WinningLevelOneByTapsShowsTheLevelClearedPageAndContinueGoesOn) {
    OPEN_GAME_OR_RETURN();
    const std::vector<Int2> solution = SolutionOf("Level1");
    // Without this, an empty solution would show up later as a page that never came, hiding the
    // real cause.
    ASSERT_FALSE(solution.empty());
    ASSERT_TRUE(window->TapCells(solution));
    ASSERT_TRUE(UntilPageShown(Ui().endWinPage)) << "level 1 was not cleared by its solution";
    // The wait above watches the page, not the button's own animation; a picture taken now could
    // catch the button at less than full size.
    ASSERT_TRUE(window->Frames(30));  // Continue's pop-in
    EXPECT_EQ(_LMR::GameManager::CurrentState(), _LMR::GameState::EndWin);
    EXPECT_FALSE(Ui().inGamePage->IsVisible());
    const RgbaImage image = window->Picture("page_level_cleared");

    EXPECT_EQ(Ui().endWinTitle->GetText(), "Level 1 cleared!");
    ExpectText(image, RectOf(*Ui().endWinTitle), "the title");
    // The panel is reached as the title's parent, so moving the title to another parent changes
    // which rectangle is measured.
    const Rect panel = RectOf(*Ui().endWinTitle->transform().Parent()->gameObject().GetComponent<RectTransform>());
    EXPECT_GT(ShareOfPixels(image, panel, Near(colors.panel, 0.1f), 0.05f), 0.3f) << "the panel";
    // The picture: full colour (gold, gems), not a plain block.
    const Rect picture = RectOf(*Ui().winPicture);
    // A white or grey block has a saturation near 0, so it cannot reach the share asked for here.
    EXPECT_GT(ShareOfPixels(
                  image, picture, [](const Color& c) { return Saturation(c) > 0.4f; }, 0.15f),
              0.2f)
        << "the picture";
    ExpectTextButton(image, RectOf(*Ui().continueButton), colors.primary, "continue");
    ExpectIconButton(image, RectOf(*Ui().endWinHomeButton), colors.secondary, "home");
    ExpectIconButton(image, RectOf(*Ui().endWinRestartButton), colors.secondary, "restart");

    window->Click(*Ui().continueButton->GetComponent<RectTransform>());
    ASSERT_TRUE(UntilPageShown(Ui().inGamePage));
    EXPECT_EQ(_LMR::GameManager::CurrentState(), _LMR::GameState::InGame);
    // The index counts from 0 while names and labels count from 1: index 1 is "Level2", shown as
    // "Level 2".
    EXPECT_EQ(_LMR::LevelLoader::GlobalLevelIndex(), 1);
    EXPECT_EQ(window->Game().Loader()->CurrentLevelData()->Name(), "Level2");
    EXPECT_EQ(Ui().levelNumberText->GetText(), "Level 2");
    EXPECT_EQ(Errors(), "");
}

TEST_F(GamePagesWindowTest, TheSettingsPopUpOpensOnAClickShowsItsControlsAndSavesWhatIsChanged) {
    OPEN_GAME_OR_RETURN();
    ASSERT_TRUE(UntilPageShown(Ui().inGamePage));
    // Kept to compare the same point of the ground with and without the pop-up over it.
    const RgbaImage before = window->Picture("page_before_settings");
    ASSERT_FALSE(Ui().settingsPopUp->IsOpen());

    window->Click(*Ui().settingsButton->GetComponent<RectTransform>());
    ASSERT_TRUE(window->Frames(20));
    ASSERT_TRUE(Ui().settingsPopUp->IsOpen());
    const RgbaImage image = window->Picture("page_settings");

    // The panel is two parents above the slider; a change in that nesting must be followed here.
    const Rect panel =
        RectOf(*Ui().musicSlider->transform().Parent()->Parent()->gameObject().GetComponent<RectTransform>());
    EXPECT_GT(ShareOfPixels(image, panel, Near(colors.panel, 0.1f), 0.02f), 0.4f) << "the panel";
    ExpectText(image, RectOfNamed("SettingsTitle"), "the title");
    ExpectText(image, RectOfNamed("HapticsLabel"), "the vibration label");
    ExpectIconButton(image, RectOf(*Ui().settingsCloseButton), colors.secondary, "close");
    ExpectIconButton(image, RectOf(*Ui().hapticsToggle), colors.secondary, "vibration switch");
    ExpectIconButton(image, RectOf(*Ui().settingsHomeButton), colors.secondary, "home");
    ExpectTextButton(image, RectOf(*Ui().settingsResumeButton), colors.primary, "resume");
    // The sliders: filled up to their value, the knob on it.
    for (Slider* slider : {Ui().musicSlider, Ui().effectsSlider}) {
        const Rect r = RectOf(*slider);
        // The knob travels between margins of 36 on a slider 560 wide. At that width a value of
        // 0.5 gives 36 + 0.5 * 488 = 280, the middle.
        const float filledTo =
            r.x + 36.0f * r.width / 560.0f + slider->NormalizedValue() * r.width * (1.0f - 72.0f / 560.0f);
        // Stops short of the knob so that its white is not measured: at width 560 and value 0.5
        // the strip runs from 44.8 to 235.2, with the knob centred at 280. The width is positive
        // only for values above about 0.11, so the sliders must open higher than that.
        const Rect filled{r.x + r.width * 0.08f, r.y + r.height * 0.45f, filledTo - r.x - r.width * 0.16f,
                          r.height * 0.1f};
        EXPECT_GT(ShareOfPixels(image, filled, Near(colors.sliderFill, 0.15f)), 0.5f) << "the filled part";
        const Rect knob{filledTo - 8.0f, r.y + r.height * 0.4f, 16.0f, r.height * 0.2f};
        EXPECT_GT(ShareOfPixels(image, knob, Whitish(0.9f)), 0.8f) << "the knob";
    }
    // The board behind is dimmed.
    const Vec2 ground{10.0f, 10.0f};
    // The point is near a screen corner, away from the panel, and is read from both pictures.
    EXPECT_LT(Luma(GameWindow::PixelAt(image, ground)), Luma(GameWindow::PixelAt(before, ground)) * 0.5f);

    // While it is open, a tap on a ready stack does nothing.
    StackCharacter* ready = AnyReadyTop();
    ASSERT_NE(ready, nullptr);
    // Stored because the same point is clicked again after closing: refused now and taken then,
    // the tap shows that the pop-up made the difference.
    const Vec2 readyAt = window->ScreenPointOf(*ready);
    window->Click(readyAt);
    ASSERT_TRUE(window->Frames(10));
    EXPECT_TRUE(ready->CanBeClicked()) << "the board took a tap through the pop-up";

    // Music to 80 %, effects to 10 %, vibrations off: each saved at once.
    auto clickAlong = [&](Slider* slider, float t) {
        const Rect r = RectOf(*slider);
        const float margin = 36.0f * r.width / 560.0f;
        window->Click(Vec2{r.x + margin + t * (r.width - 2.0f * margin), r.y + r.height * 0.5f});
    };
    clickAlong(Ui().musicSlider, 0.8f);
    clickAlong(Ui().effectsSlider, 0.1f);
    window->Click(*Ui().hapticsToggle->GetComponent<RectTransform>());
    ASSERT_TRUE(window->Frames(5));
    EXPECT_NEAR(Ui().musicSlider->Value(), 0.8f, 0.03f);
    EXPECT_NEAR(Ui().effectsSlider->Value(), 0.1f, 0.03f);
    EXPECT_FALSE(Ui().hapticsToggle->IsOn());
    PrefsStore& prefs = PrefsStore::Instance();
    // The default of -1 lies outside the valid values, so a key that was never written fails here
    // instead of passing as a saved setting. For the vibrations it also tells "not saved" from
    // "off", which is 0.
    EXPECT_NEAR(prefs.GetFloat(_LMR::SoundManager::kBackgroundMusicVolumeKey, -1.0f), 0.8f, 0.03f);
    EXPECT_NEAR(prefs.GetFloat(_LMR::SoundManager::kSoundEffectVolumeKey, -1.0f), 0.1f, 0.03f);
    EXPECT_EQ(prefs.GetInt(_LMR::HapticsManager::kHapticsEnabledKey, -1), 0);
    EXPECT_EQ(Ui().hapticsToggleImage->GetSprite().name, _LMR::UiSprites::kIconHapticsOff);
    const RgbaImage changed = window->Picture("page_settings_changed");
    const Rect music = RectOf(*Ui().musicSlider);
    // At width 560 this point is 308 from the left, which matches a value of about 0.56; the new
    // knob at 0.8 stands at 426.4.
    const Vec2 musicAt55{music.x + music.width * 0.55f,
                         music.y + music.height * 0.5f};  // past the old knob, before the new one
    EXPECT_LT(Distance(GameWindow::PixelAt(changed, musicAt55), colors.sliderFill), 0.15f)
        << "the music slider filled to 80 %";
    // The old picture must differ at this point, or the check before it would pass without the
    // slider having moved.
    EXPECT_GT(Distance(GameWindow::PixelAt(image, musicAt55), colors.sliderFill), 0.3f) << "it was not before";

    // Close: the pop-up goes and the board takes taps again.
    window->Click(*Ui().settingsCloseButton->GetComponent<RectTransform>());
    ASSERT_TRUE(window->Frames(5));
    EXPECT_FALSE(Ui().settingsPopUp->IsOpen());
    window->Click(readyAt);
    ASSERT_TRUE(window->Frames(5));
    // A character that has taken a tap can no longer be clicked, so false here means that the
    // board accepted it.
    EXPECT_FALSE(ready->CanBeClicked()) << "the stack left once the pop-up was closed";
    EXPECT_EQ(Errors(), "");
}

TEST_F(GamePagesWindowTest, LosingShowsTheLevelFailedPageAndRestartPlaysTheLevelAgain) {
    app::Options options = DefaultOptions();
    options.level = 1;  // level 2: four colours, so the row can fill without a match
    OPEN_GAME_OR_RETURN(options);
    ASSERT_TRUE(UntilPageShown(Ui().inGamePage));
    ASSERT_TRUE(window->PlayToLose());
    ASSERT_TRUE(UntilPageShown(Ui().endLosePage));
    EXPECT_EQ(_LMR::GameManager::CurrentState(), _LMR::GameState::EndLose);
    const RgbaImage image = window->Picture("page_level_failed");
    ExpectIconButton(image, RectOf(*Ui().endLoseHomeButton), colors.secondary, "home");
    ExpectTextButton(image, RectOf(*Ui().endLoseRestartButton), colors.primary, "try again");

    window->Click(*Ui().endLoseRestartButton->GetComponent<RectTransform>());
    ASSERT_TRUE(UntilPageShown(Ui().inGamePage));
    EXPECT_EQ(_LMR::GameManager::CurrentState(), _LMR::GameState::InGame);
    // Restart must stay on the level that was lost, neither moving on nor going back to the first.
    EXPECT_EQ(window->Game().Loader()->CurrentLevelData()->Name(), "Level2");
    // The row and the board are examined once the restarted level has come to rest, not while
    // things still move.
    ASSERT_TRUE(window->UntilIdle());
    EXPECT_TRUE(window->Game().Stack()->CurrentStack().empty()) << "the row starts empty again";
    // Counts cells that have a top character, not the characters stacked beneath. The 12 expected
    // below belongs to Level2's layout and must change with it.
    int characters = 0;
    for (int y = 0; y < window->Game().Grid()->Height(); ++y)
        for (int x = 0; x < window->Game().Grid()->Width(); ++x)
            characters += window->TopCharacterAt({x, y}) != nullptr;
    EXPECT_EQ(characters, 12) << "the whole board is back";
    EXPECT_EQ(Errors(), "");
}

}  // namespace
