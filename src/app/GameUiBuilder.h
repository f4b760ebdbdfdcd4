#pragma once
// Builds the game's whole interface in code, from layout values (each element where its page's
// layout file puts it, when UiLayout::pageLayout gives one): one canvas with the UI manager,
// the page of each game state (home, play, level cleared, level failed) and their content, the
// settings pop-up over the play page, and an event system for the fingers.
//
// Every page is laid out with anchors on a canvas that holds at least 1080 x 1920 units on any
// screen (the scale is the smaller of width / 1080 and height / 1920): 1080 x 2520 on a 9:21
// phone, 1440 x 1920 on a 3:4 tablet, 3413 x 1920 on a 16:9 desktop window. The play screen's bar
// hangs from the top, the end pages' buttons stand on the bottom, panels sit in the middle, so
// nothing leaves the window from 9:21 portrait to 21:9 landscape. Touch targets are at least 44
// points on the narrowest phones (320 points across, so 148.5 units); text sits on dark backings
// that keep it readable over any board palette.
//
// The home page is built empty (its content area is HomeContent): the home screen fills it.
// Call before the scene begins; the pop-up must be active then, and is.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Canvas;
class EventSystem;
class Image;
class RectTransform;
class Scene;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace _LMR {

class UIManager;
class UIPageFade;
class LevelNumberUI;
class UILevelParts;
class HardLevelAnnouncerUI;
class TutorialHintUI;
class InGameProgressionUI;
class DebugLevelName;
class UIInGameScreenManager;
class ParametersPopUp;
class UIEndWinController;
class WinEmoji;
class GoHomeButton;
class InGameRestartButton;
class EndGameRestartButton;
class EndGameContinueButton;
class ParametersButton;
class Scroller;
class UiPageLayout;

// The pages whose geometry is authored in assets/ui/<page>.json.
namespace UiPages {
inline constexpr const char* kPlay = "play";          // the play screen's bar, dots, banner, hints
inline constexpr const char* kSettings = "settings";  // the settings pop-up
inline constexpr const char* kEndWin = "end_win";
inline constexpr const char* kEndLose = "end_lose";
inline constexpr const char* kHome = "home";  // the home screen: its bar and its three pages
inline constexpr const char* kMoneyCounter = "money_counter";
inline constexpr const char* kAll[] = {kPlay, kSettings, kEndWin, kEndLose, kHome, kMoneyCounter};
}  // namespace UiPages

struct UiColors {
    engine::Color text = engine::Color::White();
    engine::Color backing{0.07f, 0.09f, 0.15f, 0.8f};    // pills behind the play screen's labels
    engine::Color panel{0.11f, 0.13f, 0.22f, 1.0f};      // pop-up and end-page panels
    engine::Color dim{0.03f, 0.04f, 0.08f, 0.72f};       // over the board behind a panel
    engine::Color primary{0.08f, 0.48f, 0.22f, 1.0f};    // continue, resume
    engine::Color secondary{0.16f, 0.32f, 0.72f, 1.0f};  // restart, settings, home
    engine::Color warning{0.72f, 0.12f, 0.16f, 1.0f};    // the hard-level banner
    engine::Color dotActive{1.0f, 0.8f, 0.2f, 1.0f};
    engine::Color dotInactive{1.0f, 1.0f, 1.0f, 0.3f};
    engine::Color sliderTrack{1.0f, 1.0f, 1.0f, 0.25f};
    engine::Color sliderFill{1.0f, 0.8f, 0.2f, 1.0f};
    engine::Color icon = engine::Color::White();
    engine::Color hint{0.52f, 0.27f, 0.76f, 1.0f};  // the hint button
};

struct UiLayout {
    engine::Vec2 referenceResolution{1080.0f, 1920.0f};
    bool shrinkToFit = true;          // the whole reference rectangle fits; else matchWidthOrHeight
    float matchWidthOrHeight = 0.0f;  // 0: the width always spans 1080 units
    int sortOrder = 10;               // above the world's canvases, if any
    bool addEventSystem = true;

    float safeTop = 120.0f;     // clear of a status bar or a notch
    float safeBottom = 100.0f;  // clear of a home indicator
    float margin = 36.0f;

    float iconButtonSize = 168.0f;
    engine::Vec2 wideButtonSize{640.0f, 176.0f};
    int titleFontSize = 76;
    int hudFontSize = 64;
    int buttonFontSize = 60;
    int bodyFontSize = 48;
    int debugFontSize = 32;

    float pageShowDuration = 0.25f;
    float pageHideDuration = 0.25f;
    float endPageDelayBeforeShowing = 0.15f;  // the board settles for a moment before the end page

    int levelPartDotCount = 5;  // most parts a level can show dots for
    float levelPartDotSize = 40.0f;
    float levelPartDotSpacing = 24.0f;

    float hardLevelAppearDuration = 0.35f;
    float hardLevelStayDuration = 1.2f;
    float hardLevelDisappearDuration = 0.25f;

    bool showDebugLevelName = false;
    bool showProgressionStrip = false;
    int progressionElementCount = 5;

    std::vector<std::string> winPictures;  // empty: the project's own set
    std::vector<std::string> winEmojis;    // empty: the project's own set
    engine::Vec2 confettiScrollSpeed{0.03f, -0.08f};

    UiColors colors;

    // The authored geometry of a page (UiPages), or null: its elements stand where the builders'
    // own values put them. Empty: every page is built from those values.
    std::function<const UiPageLayout*(std::string_view page)> pageLayout;
};

// Handles to what was built, for the scene assembly and tests.
struct GameUi {
    engine::Canvas* canvas = nullptr;
    UIManager* uiManager = nullptr;
    engine::EventSystem* eventSystem = nullptr;

    UIPageFade* homePage = nullptr;
    engine::RectTransform* homeContent = nullptr;

    UIPageFade* inGamePage = nullptr;
    UIInGameScreenManager* inGameScreenManager = nullptr;
    ParametersButton* settingsButton = nullptr;
    InGameRestartButton* inGameRestartButton = nullptr;
    LevelNumberUI* levelNumber = nullptr;
    engine::Text* levelNumberText = nullptr;
    UILevelParts* levelParts = nullptr;
    HardLevelAnnouncerUI* hardLevelAnnouncer = nullptr;
    TutorialHintUI* tutorialHint = nullptr;  // a teaching part's one-line hint
    engine::Text* tutorialHintText = nullptr;
    InGameProgressionUI* progression = nullptr;  // only when asked for
    DebugLevelName* debugLevelName = nullptr;    // only when asked for

    // The hint button with its badge (free hints left, or the price beside a coin), and the line
    // that says why no hint shows, with a Restart button when no tap can win any more.
    engine::Button* hintButton = nullptr;
    engine::RectTransform* hintButtonRect = nullptr;
    engine::Text* hintBadgeText = nullptr;
    engine::GameObject* hintBadgeCoin = nullptr;
    engine::GameObject* hintMessage = nullptr;
    engine::Text* hintMessageText = nullptr;
    InGameRestartButton* hintRestartButton = nullptr;

    ParametersPopUp* settingsPopUp = nullptr;
    engine::Slider* musicSlider = nullptr;
    engine::Slider* effectsSlider = nullptr;
    engine::Toggle* hapticsToggle = nullptr;
    engine::Image* hapticsToggleImage = nullptr;
    engine::Button* settingsCloseButton = nullptr;
    engine::Button* settingsResumeButton = nullptr;
    GoHomeButton* settingsHomeButton = nullptr;

    UIPageFade* endWinPage = nullptr;
    UIEndWinController* endWinController = nullptr;
    engine::Text* endWinTitle = nullptr;
    WinEmoji* winPicture = nullptr;
    WinEmoji* winEmoji = nullptr;
    Scroller* confettiScroller = nullptr;
    EndGameContinueButton* continueButton = nullptr;
    EndGameRestartButton* endWinRestartButton = nullptr;
    GoHomeButton* endWinHomeButton = nullptr;

    UIPageFade* endLosePage = nullptr;
    EndGameRestartButton* endLoseRestartButton = nullptr;
    GoHomeButton* endLoseHomeButton = nullptr;
};

GameUi BuildGameUi(engine::Scene& scene, const UiLayout& layout = {});

// 44 points on a phone 320 points across, in units of the 1080-unit-wide canvas.
inline constexpr float kMinTouchTargetUnits = 44.0f * 1080.0f / 320.0f;

}  // namespace _LMR
