// The end pages' content (the cleared level's title, the random pictures) and the settings
// pop-up: it opens closed, blocks the board while open, shows and saves the volumes and the
// vibration switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/feedback/HapticsManager.h"
#include "framework/feedback/SoundManager.h"
#include "framework/level/LevelController.h"
#include "framework/level/PlayerController.h"
#include "framework/ui/ParametersPopUp.h"
#include "framework/ui/UIEndWinController.h"
#include "framework/ui/WinEmoji.h"
#include "support/UiTestKit.h"

using namespace _LMR;
using engine::PrefsStore;
using engine::Sprite;

namespace {

// --- Level-cleared page -----------------------------------------------------------------------

class EndPageTest : public uitest::UiTest {
protected:
    // Both helpers raise the static events with null arguments, so a page under test gets no level
    // from them and has to look elsewhere for its number.
    static void Cleared() { LevelController::LevelClearedPostDelay.Raise(nullptr, nullptr); }
    static void Failed() { LevelController::LevelFailedPostDelay.Raise(nullptr, nullptr); }
};

// The number shown is the saved zero-based "GlobalLevelIndex" plus one: with nothing saved the
// title reads "Level 1 cleared!", and a saved 11 gives "Level 12 cleared!".
TEST_F(EndPageTest, TheTitleNamesTheClearedLevelByItsSavedPosition) {
    engine::GameObject& o = UiObject("WinPage")->gameObject();
    auto* controller = o.AddComponent<UIEndWinController>();
    auto* title = UiObject("Title", &o.transform())->gameObject().AddComponent<engine::Text>();
    title->SetText("placeholder");
    controller->winText = title;
    scene.Begin();

    Cleared();
    EXPECT_EQ(title->GetText(), "Level 1 cleared!");
    // The index changes before the loss is raised, so a title rewritten on a loss would already
    // read "Level 12 cleared!" and fail the next check.
    PrefsStore::Instance().SetInt("GlobalLevelIndex", 11);
    Failed();
    EXPECT_EQ(title->GetText(), "Level 1 cleared!") << "losing leaves the last win's title";
    Cleared();
    EXPECT_EQ(title->GetText(), "Level 12 cleared!");
}

class WinEmojiTest : public EndPageTest {
protected:
    // The counter gives each emoji object its own name. SetSprites runs before the first frame, so
    // the component has its pictures by the time any state change arrives.
    WinEmoji* Make(std::vector<Sprite> sprites) {
        engine::GameObject& o = UiObject("Emoji" + std::to_string(count++))->gameObject();
        auto* image = o.AddComponent<engine::Image>();
        // A picture that is in none of the sets, so a test can tell an untouched image from a
        // drawn one.
        image->SetSprite(Sprite("editor_picture"));
        auto* emoji = o.AddComponent<WinEmoji>();
        emoji->SetSprites(std::move(sprites));
        return emoji;
    }
    static const Sprite& Shown(WinEmoji* e) { return e->GetComponent<engine::Image>()->GetSprite(); }
    int count = 0;
};

// Each pass works out the draw in advance: seed, take one Range(0, 4), seed again with the same
// value, then enter EndWin. The result indexes the four-sprite set directly, so the test counts on
// it staying within 0 to 3.
TEST_F(WinEmojiTest, EnteringEndWinDrawsThePictureFromTheGlobalGenerator) {
    uitest::TestGameManager* game = AddGameManager();
    const std::vector<Sprite> set{Sprite("a"), Sprite("b"), Sprite("c"), Sprite("d")};
    WinEmoji* emoji = Make(set);
    Frames(1);
    for (uint32_t seed : {1u, 7u, 99u, 1234u}) {
        engine::Random::InitState(seed);
        const int expected = engine::Random::Range(0, 4);
        // Seeding again rewinds the global generator; otherwise the emoji would receive the second
        // number of the sequence. For the same reason nothing else may draw from it between this
        // line and the emoji's own draw.
        engine::Random::InitState(seed);
        game->SetGameState(GameState::EndWin);
        EXPECT_EQ(Shown(emoji), set[static_cast<size_t>(expected)]) << "seed " << seed;
        // Leaves EndWin so that the next pass enters it afresh instead of setting a state that is
        // already current.
        game->SetGameState(GameState::InGame);
    }
}

TEST_F(WinEmojiTest, OtherStatesLeaveThePictureAndASingleSpriteIsAlwaysChosen) {
    uitest::TestGameManager* game = AddGameManager();
    WinEmoji* only = Make({Sprite("only")});
    Frames(1);
    game->SetGameState(GameState::EndLose);
    game->SetGameState(GameState::Home);
    EXPECT_EQ(Shown(only), Sprite("editor_picture"));
    // Wins and losses alternate: each win has to pick the one sprite there is, and the loss after
    // it has to leave that sprite in place.
    for (int i = 0; i < 5; ++i) {
        game->SetGameState(GameState::EndWin);
        EXPECT_EQ(Shown(only), Sprite("only"));
        game->SetGameState(GameState::EndLose);
        EXPECT_EQ(Shown(only), Sprite("only"));
    }
}

// Only Begin has run when the win arrives, with no frame stepped as in the tests above, so the
// emoji must already be listening by the time Begin returns.
TEST_F(WinEmojiTest, AWinBeforeTheFirstFrameStillGetsItsPicture) {
    uitest::TestGameManager* game = AddGameManager();
    WinEmoji* only = Make({Sprite("only")});
    scene.Begin();
    game->SetGameState(GameState::EndWin);
    EXPECT_EQ(Shown(only), Sprite("only"));
}

// --- Settings pop-up --------------------------------------------------------------------------

class SettingsTest : public uitest::UiTest {
protected:
    // Creates the two managers, then the pop-up with its controls as children, and wires
    // everything before the first frame. A test that needs a saved volume at start-up has to store
    // it before calling this, as the first test does.
    void Build() {
        scene.CreateObject("Sound")->AddComponent<SoundManager>();
        scene.CreateObject("Haptics")->AddComponent<HapticsManager>();
        popUpObject = &UiObject("PopUp")->gameObject();
        musicSlider = Child("Music")->AddComponent<engine::Slider>();
        effectsSlider = Child("Effects")->AddComponent<engine::Slider>();
        toggle = Child("Haptics")->AddComponent<engine::Toggle>();
        toggleImage = Child("HapticsIcon")->AddComponent<engine::Image>();
        toggleImage->SetSprite(Sprite("on"));
        closeButton = Child("Close")->AddComponent<engine::Button>();
        resumeButton = Child("Resume")->AddComponent<engine::Button>();
        popUp = popUpObject->AddComponent<ParametersPopUp>();
        popUp->SetSliderMusic(musicSlider);
        popUp->SetSliderSoundEffect(effectsSlider);
        popUp->SetToggleHaptics(toggle);
        popUp->SetResumeButtons({closeButton, resumeButton});
        popUp->hapticsToggleImage = toggleImage;
        popUp->hapticsOnSprite = Sprite("on");
        popUp->hapticsOffSprite = Sprite("off");
        // The pop-up's start-up has run after this frame and has closed it, so tests begin with an
        // inactive object and call Open themselves.
        Frames(1);
    }
    engine::GameObject* Child(const std::string& name) {
        return &UiObject(name, &popUpObject->transform())->gameObject();
    }
    // Opening is nothing more than activating the object; blocking the board and refreshing the
    // controls have to follow from that activation.
    void Open() { popUpObject->SetActive(true); }
    // The fallback of -1 lies outside the volumes used here, so a key that was never written
    // cannot pass for a saved value.
    static float Stored(const char* key) { return PrefsStore::Instance().GetFloat(key, -1.0f); }
    // The flag is static and not tied to one pop-up, so tests that judge how it changes give it a
    // known value first.
    static bool Blocked() { return PlayerController::BlockInput; }

    engine::GameObject* popUpObject = nullptr;
    ParametersPopUp* popUp = nullptr;
    engine::Slider* musicSlider = nullptr;
    engine::Slider* effectsSlider = nullptr;
    engine::Toggle* toggle = nullptr;
    engine::Image* toggleImage = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Button* resumeButton = nullptr;
};

TEST_F(SettingsTest, ThePopUpStartsClosedAndOpeningItBlocksTheBoardAndShowsTheSavedValues) {
    PrefsStore::Instance().SetFloat("BackgroundMusicVolume", 0.8f);
    PlayerController::BlockInput = false;
    Build();
    EXPECT_FALSE(popUpObject->ActiveSelf());
    EXPECT_FALSE(Blocked());

    Open();
    EXPECT_TRUE(Blocked());
    EXPECT_FLOAT_EQ(musicSlider->Value(), 0.8f);
    EXPECT_FLOAT_EQ(effectsSlider->Value(), 0.5f) << "the effects default";
    EXPECT_TRUE(toggle->IsOn());
}

TEST_F(SettingsTest, MovingASliderChangesAndSavesTheVolumeAtOnceWithoutClosing) {
    Build();
    Open();
    // The value is checked straight after the call, with no frame and no closing in between, so
    // saving must happen inside the slider's change notification.
    musicSlider->SetValue(0.1f);
    EXPECT_FLOAT_EQ(Stored("BackgroundMusicVolume"), 0.1f);
    EXPECT_FLOAT_EQ(SoundManager::Instance()->BackgroundMusicVolume(), 0.1f);
    effectsSlider->SetValue(0.9f);
    EXPECT_FLOAT_EQ(Stored("SoundEffectVolume"), 0.9f);
    EXPECT_TRUE(popUpObject->ActiveSelf());

    closeButton->OnClick().Raise();
    Open();
    EXPECT_FLOAT_EQ(musicSlider->Value(), 0.1f) << "reopening re-reads the manager";
    EXPECT_FLOAT_EQ(effectsSlider->Value(), 0.9f);
}

TEST_F(SettingsTest, SwitchingVibrationsOffChangesThePictureAndTheSavedSwitchAndReopensOff) {
    Build();
    Open();
    toggle->SetIsOn(false);
    EXPECT_EQ(toggleImage->GetSprite(), Sprite("off"));
    // A fallback of -1 keeps "switched off and saved" (0) apart from "never saved".
    EXPECT_EQ(PrefsStore::Instance().GetInt("HapticsEnabled", -1), 0);
    EXPECT_FALSE(HapticsManager::Instance()->HapticsEnabled());

    resumeButton->OnClick().Raise();
    // Puts the control out of step with the saved switch without the pop-up hearing of it, so the
    // toggle can only read off again if Open refreshes it from the stored state.
    toggle->SetIsOnWithoutNotify(true);  // whatever the control shows while closed
    Open();
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(toggleImage->GetSprite(), Sprite("off"));
    toggle->SetIsOn(true);
    EXPECT_EQ(toggleImage->GetSprite(), Sprite("on"));
    EXPECT_EQ(PrefsStore::Instance().GetInt("HapticsEnabled", -1), 1);
}

TEST_F(SettingsTest, EveryCloseButtonClosesThePopUpAndGivesTheBoardBack) {
    Build();
    for (engine::Button* button : {closeButton, resumeButton}) {
        // Reset on each pass, so the block seen after Open comes from this opening and not from
        // the previous button's round.
        PlayerController::BlockInput = false;
        Open();
        EXPECT_TRUE(Blocked()) << "opening blocks even when input was allowed";
        button->OnClick().Raise();
        EXPECT_FALSE(popUpObject->ActiveSelf());
        EXPECT_FALSE(Blocked());
    }
}

TEST_F(SettingsTest, ADestroyedPopUpNoLongerForwardsChanges) {
    Build();
    Open();
    // The controls outlive the pop-up component here (it alone is destroyed).
    scene.Destroy(popUp);
    // No frame passes after Destroy, so the pop-up has to drop its listeners during that call and
    // not at the end of the frame.
    musicSlider->SetValue(0.05f);
    toggle->SetIsOn(false);
    closeButton->OnClick().Raise();
    // The test never saves 0.33 and a missing key would read -1, so this is the volume stored
    // before the slider moved; a forwarded change would have left 0.05.
    EXPECT_FLOAT_EQ(Stored("BackgroundMusicVolume"), 0.33f);
    EXPECT_TRUE(HapticsManager::Instance()->HapticsEnabled());
    // The close button was pressed too, but with the component gone nobody hears it and the object
    // stays open.
    EXPECT_TRUE(popUpObject->ActiveSelf());
}

}  // namespace
