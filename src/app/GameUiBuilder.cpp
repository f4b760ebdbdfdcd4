/*
 * Builds the game's canvas with its home, play, win and lose pages and returns a struct of
 * pointers to the parts that other code drives. The one entry point, at the bottom, runs a
 * short-lived builder over a layout struct that supplies colours, sizes, durations and optional
 * per-page geometry. Each page is made as a stretched object, its layout is then selected, and the
 * elements made after that look up their rectangles by name in it. Creation order matters twice:
 * later siblings are drawn over earlier ones, and an element reads the layout of whichever page
 * was begun last.
 */
#include "app/GameUiBuilder.h"

#include <string>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "app/UiPageRects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiObjects.h"
#include "framework/data/UiPageLayout.h"
#include "framework/ui/ButtonWithText.h"
#include "framework/ui/CallbackButtons.h"
#include "framework/ui/CenteredRowLayout.h"
#include "framework/ui/DebugLevelName.h"
#include "framework/ui/HardLevelAnnouncerUI.h"
#include "framework/ui/HomeSprites.h"
#include "framework/ui/InGameProgressionUI.h"
#include "framework/ui/LevelNumberUI.h"
#include "framework/ui/ParametersPopUp.h"
#include "framework/ui/ProgressionUIElement.h"
#include "framework/ui/Scroller.h"
#include "framework/ui/TutorialHintUI.h"
#include "framework/ui/UIEndWinController.h"
#include "framework/ui/UIInGameScreenManager.h"
#include "framework/ui/UILevelPartDot.h"
#include "framework/ui/UILevelParts.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIPageFade.h"
#include "framework/ui/UiSprites.h"
#include "framework/ui/WinEmoji.h"

namespace _LMR {

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;

// Anchor presets: where a child hangs in its parent.
const Vec2 kTopLeft{0.0f, 1.0f}, kTop{0.5f, 1.0f}, kTopRight{1.0f, 1.0f};
// Place uses a preset as both anchor and pivot, so an offset moves the matching edge or corner of
// the child away from that of the parent. With kTopRight, an offset of (-24, -24) leaves the
// child's top right corner 24 units inside the parent's; with kBottomLeft, inward offsets are
// positive.
const Vec2 kLeft{0.0f, 0.5f}, kCenter{0.5f, 0.5f}, kRight{1.0f, 0.5f};
const Vec2 kBottomLeft{0.0f, 0.0f}, kBottom{0.5f, 0.0f};

// Holds what the building steps share: the target scene, the values, and the rectangles of the
// page being built. The scene and the layout are kept by reference and must outlive the builder.
class Builder {
public:
    Builder(engine::Scene& scene, const UiLayout& layout) : _scene(scene), _layout(layout), _colors(layout.colors) {}

    GameUi Build();

private:
    // Elements made from here on take their geometry from this page's layout file, if any.
    void BeginPage(const char* page) {
        // The outgoing page's rectangles are finished before the assignment overwrites them.
        // Without a pageLayout provider the new set gets a null page, and its elements stay at
        // their built-in places.
        _rects.Finish();
        _rects = UiPageRects(_layout.pageLayout ? _layout.pageLayout(page) : nullptr);
    }
    // A child where the page's layout puts the element of that name, or else at builtIn.
    RectTransform* Element(const std::string& name, engine::Transform& parent, const UiRect& builtIn) {
        // The name is the lookup key as well as the object's name, so renaming an element here
        // also cuts it off from its entry in the page's layout. "Panel" and "RestartButton" occur
        // on several pages and are told apart only by which page was begun last.
        const UiRect r = _rects.Resolve(name, builtIn);
        return engine::CreateUiObject(_scene, name, &parent, r.anchorMin, r.anchorMax, r.pivot, r.position, r.size);
    }
    // A child placed by one anchor point (anchor and pivot alike) at an offset, with a fixed size.
    RectTransform* Place(const std::string& name, engine::Transform& parent, Vec2 anchor, Vec2 position, Vec2 size) {
        return Element(name, parent, UiRect::At(anchor, position, size));
    }
    // Fills the parent without consulting _rects, so a page layout cannot move such a child by
    // itself; it follows its parent. Labels, icons, pages and backdrops are made this way.
    RectTransform* Stretch(const std::string& name, engine::Transform& parent) {
        return engine::CreateStretchedUiObject(_scene, name, &parent);
    }
    // catchesPointer decides whether the image stops a finger. Buttons, backdrops, panels and the
    // slider's hit area pass true; decoration passes false so that it does not block what lies
    // behind it.
    engine::Image* AddImage(RectTransform& rect, const Color& color, const char* sprite, bool catchesPointer) {
        return engine::AddImage(rect, color, sprite, catchesPointer);
    }
    engine::Text* AddText(RectTransform& rect, std::string text, int fontSize,
                          engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
        return engine::AddText(rect, std::move(text), fontSize, _colors.text, alignment);
    }
    // An icon inset in its parent.
    engine::Image* AddIcon(RectTransform& parent, const char* sprite, float inset) {
        RectTransform* icon = Stretch(parent.gameObject().Name() + "Icon", parent.transform());
        // On a stretched rectangle the size delta is added to the parent's size, so minus twice
        // the inset leaves that inset on each side. A button of 100 with an inset of 24 gets an
        // icon of 52.
        icon->SetSizeDelta(Vec2(-2.0f * inset));
        engine::Image* image = AddImage(*icon, _colors.icon, sprite, false);
        image->SetPreserveAspect(true);
        return image;
    }

    // Makes the page object and sets its fade times, but does not select a layout: callers follow
    // with BeginPage before adding elements. T must be a component with showDuration and
    // hideDuration.
    template <typename T>
    T* MakePage(const std::string& name, engine::Transform& parent) {
        RectTransform* rect = Stretch(name, parent);
        engine::GameObject& o = rect->gameObject();
        o.AddComponent<engine::Canvas>();
        o.AddComponent<engine::CanvasGroup>();
        T* page = o.AddComponent<T>();
        page->showDuration = _layout.pageShowDuration;
        page->hideDuration = _layout.pageHideDuration;
        return page;
    }

    // A round button with an icon, announcing through ButtonClass.
    template <typename ButtonClass>
    ButtonClass* IconButton(const std::string& name, engine::Transform& parent, Vec2 anchor, Vec2 position,
                            const Color& color, const char* icon) {
        // The object carries two components: the engine's Button and the ButtonClass. Code that
        // needs the plain button, as the settings pop-up does for its home button, fetches it from
        // the same object with GetComponent. Only the circle catches the finger; the icon on top
        // lets it through.
        RectTransform* rect = Place(name, parent, anchor, position, Vec2(_layout.iconButtonSize));
        AddImage(*rect, color, UiSprites::kCircle, true);
        rect->gameObject().AddComponent<engine::Button>();
        AddIcon(*rect, icon, _layout.iconButtonSize * 0.24f);
        return rect->gameObject().AddComponent<ButtonClass>();
    }
    // A wide labelled button; ButtonClass may be void for a plain button.
    template <typename ButtonClass>
    ButtonClass* TextButton(const std::string& name, engine::Transform& parent, Vec2 anchor, Vec2 position,
                            const Color& color, const std::string& label, engine::Button** buttonOut = nullptr) {
        // The size is the layout's shared wide-button size unless the page's layout says
        // otherwise. With ButtonClass void the returned pointer is null, so such a caller gets the
        // button itself through buttonOut.
        RectTransform* rect = Place(name, parent, anchor, position, _layout.wideButtonSize);
        AddImage(*rect, color, UiSprites::kPill, true);
        auto* button = rect->gameObject().AddComponent<ButtonWithText>();
        if (buttonOut != nullptr) *buttonOut = button;
        AddText(*Stretch(name + "Label", rect->transform()), label, _layout.buttonFontSize);
        if constexpr (std::is_void_v<ButtonClass>) return nullptr;
        else return rect->gameObject().AddComponent<ButtonClass>();
    }
    engine::Slider* MakeSlider(const std::string& name, engine::Transform& parent, Vec2 position, float width);

    void BuildInGamePage(GameUi& ui, engine::Transform& root);
    void BuildTutorialHint(GameUi& ui, engine::Transform& page);
    void BuildTopBar(GameUi& ui, engine::Transform& page);
    void BuildLevelParts(GameUi& ui, engine::Transform& page);
    void BuildHardLevelAnnouncer(GameUi& ui, engine::Transform& page);
    void BuildProgressionStrip(GameUi& ui, engine::Transform& page);
    void BuildDebugLevelName(GameUi& ui, engine::Transform& page);
    void BuildHints(GameUi& ui, engine::Transform& page);
    void BuildSettingsPopUp(GameUi& ui, engine::Transform& page);
    void BuildEndWinPage(GameUi& ui, engine::Transform& root);
    void BuildEndLosePage(GameUi& ui, engine::Transform& root);
    // The dimmed backdrop and the centred panel of a pop-up or an end page.
    RectTransform* Backdrop(engine::Transform& parent);
    RectTransform* Panel(engine::Transform& parent, Vec2 anchor, Vec2 size);

    // The top bar is as tall as its round buttons. The rows under it are measured from this
    // height, so a larger button size pushes the part dots, the strip and the hint line down
    // together.
    float TopBarHeight() const { return _layout.iconButtonSize; }
    static constexpr float kTopBarGap = 24.0f;  // between the top bar's buttons and the level number

    engine::Scene& _scene;
    const UiLayout& _layout;
    const UiColors& _colors;
    UiPageRects _rects;
};

// Creates the canvas first, then the pages as its children, and registers them with the UIManager
// only when they all exist. The returned GameUi is filled along the way by the Build methods, some
// of which read members set by earlier ones.
GameUi Builder::Build() {
    GameUi ui;
    ui.canvas = engine::CreateCanvas(_scene, "GameUI", _layout.sortOrder);
    ui.canvas->SetReferenceResolution(_layout.referenceResolution);
    ui.canvas->SetMatchWidthOrHeight(_layout.matchWidthOrHeight);
    if (_layout.shrinkToFit) ui.canvas->SetMatchMode(engine::ScreenMatchMode::Shrink);
    engine::Transform& root = ui.canvas->transform();
    ui.uiManager = ui.canvas->gameObject().AddComponent<UIManager>();
    // The event system is made only on request; without the flag, ui.eventSystem is not set here.
    if (_layout.addEventSystem)
        ui.eventSystem = _scene.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();

    // Home is only a shell: a page with an empty, stretched content holder. No layout is begun for
    // it, and none is needed, since stretched objects do not look one up.
    ui.homePage = MakePage<UIPageFade>("HomePage", root);
    ui.homeContent = Stretch("HomeContent", ui.homePage->transform());

    BuildInGamePage(ui, root);
    BuildEndWinPage(ui, root);
    BuildEndLosePage(ui, root);
    // No further BeginPage follows to finish the last page's rectangles, so it is done here, and
    // the set is then emptied.
    _rects.Finish();
    _rects = UiPageRects();

    ui.uiManager->SetGameStatePage(GameState::Home, ui.homePage);
    ui.uiManager->SetGameStatePage(GameState::InGame, ui.inGamePage);
    ui.uiManager->SetGameStatePage(GameState::EndWin, ui.endWinPage);
    ui.uiManager->SetGameStatePage(GameState::EndLose, ui.endLosePage);
    return ui;
}

void Builder::BuildInGamePage(GameUi& ui, engine::Transform& root) {
    // The screen manager goes on the page before the parts are built because BuildSettingsPopUp
    // hands its pop-up to ui.inGameScreenManager at the end. The calls below also fix the drawing
    // order within the page.
    ui.inGamePage = MakePage<UIPageFade>("InGamePage", root);
    BeginPage(UiPages::kPlay);
    engine::Transform& page = ui.inGamePage->transform();
    ui.inGameScreenManager = page.gameObject().AddComponent<UIInGameScreenManager>();
    BuildTopBar(ui, page);
    BuildLevelParts(ui, page);
    BuildHardLevelAnnouncer(ui, page);
    if (_layout.showProgressionStrip) BuildProgressionStrip(ui, page);
    BuildTutorialHint(ui, page);
    if (_layout.showDebugLevelName) BuildDebugLevelName(ui, page);
    BuildHints(ui, page);
    // It also switches the lookup to the settings layout, so an element of the play page built
    // after this call would search for its rectangle in the wrong page.
    BuildSettingsPopUp(ui, page);  // last: drawn over everything else of the page
}

void Builder::BuildTopBar(GameUi& ui, engine::Transform& page) {
    // Positions grow upwards, so a distance below the top edge is negative.
    const float top = -_layout.safeTop;
    ui.settingsButton = IconButton<ParametersButton>("SettingsButton", page, kTopLeft, Vec2(_layout.margin, top),
                                                     _colors.secondary, UiSprites::kIconSettings);
    ui.inGameRestartButton = IconButton<InGameRestartButton>(
        "RestartButton", page, kTopRight, Vec2(-_layout.margin, top), _colors.secondary, UiSprites::kIconRestart);
    // The level number sits between the hint button (beside the settings) and the restart button.
    const float left = _layout.margin + 2.0f * _layout.iconButtonSize + 2.0f * kTopBarGap;
    // Both edges are measured from the left side of the reference resolution, and their difference
    // is the pill's width. For example, with a width of 1080, a margin of 40 and buttons of 120,
    // left is 40 + 240 + 48 = 328, right is 1080 - 40 - 120 - 24 = 896, and the pill is 568 wide.
    const float right = _layout.referenceResolution.x - _layout.margin - _layout.iconButtonSize - kTopBarGap;
    RectTransform* pill = Place("LevelNumber", page, kTopLeft, Vec2(left, top), Vec2(right - left, TopBarHeight()));
    AddImage(*pill, _colors.backing, UiSprites::kPill, false);
    RectTransform* label = Stretch("LevelNumberText", pill->transform());
    ui.levelNumberText = AddText(*label, "Level 1", _layout.hudFontSize);
    ui.levelNumber = label->gameObject().AddComponent<LevelNumberUI>();
}

void Builder::BuildLevelParts(GameUi& ui, engine::Transform& page) {
    // The row starts 24 under the top bar: with a safe top of 60 and buttons of 120, y is -204.
    // The row is 32 taller than a dot, which leaves 16 above and below. BuildTutorialHint and
    // BuildProgressionStrip repeat these numbers to stand under the row, so change them together.
    const float y = -_layout.safeTop - TopBarHeight() - 24.0f;
    const float height = _layout.levelPartDotSize + 32.0f;
    RectTransform* row = Place("LevelParts", page, kTop, Vec2(0.0f, y), Vec2(0.0f, height));
    AddImage(*row, _colors.backing, UiSprites::kPill, false);
    auto* group = row->gameObject().AddComponent<engine::CanvasGroup>();
    auto* layout = row->gameObject().AddComponent<CenteredRowLayout>();
    layout->itemWidth = _layout.levelPartDotSize;
    layout->spacing = _layout.levelPartDotSpacing;
    ui.levelParts = row->gameObject().AddComponent<UILevelParts>();
    ui.levelParts->canvasGroup = group;
    // The dots are all created at the row's centre, in a row of zero width; their spacing is the
    // business of CenteredRowLayout. That is why it is refreshed after the loop, when the dots are
    // there. Each dot starts in the inactive colour and is listed in levelPartDots in creation
    // order, from the first part on.
    for (int i = 0; i < _layout.levelPartDotCount; ++i) {
        RectTransform* rect =
            Place(fmt::format("Dot{}", i), row->transform(), kCenter, Vec2(0.0f), Vec2(_layout.levelPartDotSize));
        auto* dot = rect->gameObject().AddComponent<UILevelPartDot>();
        dot->activeColor = _colors.dotActive;
        dot->inactiveColor = _colors.dotInactive;
        dot->images.emplace_back(AddImage(*rect, _colors.dotInactive, UiSprites::kCircle, false));
        ui.levelParts->levelPartDots.emplace_back(dot);
    }
    layout->Refresh();
}

void Builder::BuildHardLevelAnnouncer(GameUi& ui, engine::Transform& page) {
    // The built-in place is a band across the full width, 220 tall and centred at 72% of the
    // page's height: the two anchors differ only in x, so the zero width delta means the parent's
    // whole width.
    RectTransform* announcer =
        Element("HardLevelAnnouncer", page,
                UiRect{Vec2(0.0f, 0.72f), Vec2(1.0f, 0.72f), kCenter, Vec2(0.0f), Vec2(0.0f, 220.0f)});
    ui.hardLevelAnnouncer = announcer->gameObject().AddComponent<HardLevelAnnouncerUI>();
    ui.hardLevelAnnouncer->appearDuration = _layout.hardLevelAppearDuration;
    ui.hardLevelAnnouncer->stayDuration = _layout.hardLevelStayDuration;
    ui.hardLevelAnnouncer->disappearDuration = _layout.hardLevelDisappearDuration;
    RectTransform* banner = Place("HardLevelBanner", announcer->transform(), kCenter, Vec2(0.0f), Vec2(860.0f, 220.0f));
    AddImage(*banner, _colors.warning, UiSprites::kPill, false);
    RectTransform* icon = Place("HardLevelIcon", banner->transform(), kLeft, Vec2(40.0f, 0.0f), Vec2(140.0f));
    AddImage(*icon, _colors.icon, UiSprites::kIconHardLevel, false)->SetPreserveAspect(true);
    // The text stretches over the banner but is cut to leave room for the icon. On the built-in
    // 860 wide banner it is 860 - 220 = 640 wide with its centre 80 right of the middle, so it
    // runs from 190 to 830, while the icon takes 40 to 180.
    RectTransform* text = Element("HardLevelText", banner->transform(),
                                  UiRect{Vec2(0.0f), Vec2(1.0f), kCenter, Vec2(80.0f, 0.0f), Vec2(-220.0f, 0.0f)});
    AddText(*text, "Hard level!", _layout.titleFontSize);
    ui.hardLevelAnnouncer->dataParent = banner;
}

// A teaching part's one-line hint, under the part dots (and the progression strip when shown).
void Builder::BuildTutorialHint(GameUi& ui, engine::Transform& page) {
    // Sums what stands above: safe top, bar, gap, dot row, gap. With a safe top of 60, buttons of
    // 120 and dots of 40 this gives -300. A visible progression strip lowers the holder by a
    // further 204, to -504: the strip's height of 120 + 60 plus a gap of 24, matching the cell
    // size in BuildProgressionStrip. That shift is applied after the lookup, so it also moves a
    // position taken from the page's layout.
    const float y = -_layout.safeTop - TopBarHeight() - 24.0f - (_layout.levelPartDotSize + 32.0f) - 24.0f;
    const float width = _layout.referenceResolution.x - 2.0f * _layout.margin;
    RectTransform* holder = Place("TutorialHint", page, kTop, Vec2(0.0f, y), Vec2(width, 96.0f));
    // The progression strip, when shown, stands between the dots and the hint.
    if (_layout.showProgressionStrip)
        holder->SetAnchoredPosition(holder->AnchoredPosition() - Vec2(0.0f, 120.0f + 60.0f + 24.0f));
    RectTransform* pill = Stretch("TutorialHintPill", holder->transform());
    AddImage(*pill, _colors.backing, UiSprites::kPill, false);
    ui.tutorialHintText = AddText(*Stretch("TutorialHintText", pill->transform()), "", _layout.bodyFontSize);
    // The component sits on the holder, which stays active, and is given the pill as its content.
    // The pill starts inactive, so an empty hint line does not show before there is a text.
    ui.tutorialHint = holder->gameObject().AddComponent<TutorialHintUI>();
    ui.tutorialHint->text = ui.tutorialHintText;
    ui.tutorialHint->content = &pill->gameObject();
    pill->gameObject().SetActive(false);
}

void Builder::BuildProgressionStrip(GameUi& ui, engine::Transform& page) {
    const int n = _layout.progressionElementCount;
    const float cell = 120.0f, gap = 24.0f;
    // The width is the cells, the gaps between them and 24 of padding at either end. Five steps
    // give 600 + 96 + 48 = 744.
    const float width = n * cell + (n - 1) * gap + 48.0f;
    const float y = -_layout.safeTop - TopBarHeight() - 24.0f - (_layout.levelPartDotSize + 32.0f) - 24.0f;
    RectTransform* strip = Place("Progression", page, kTop, Vec2(0.0f, y), Vec2(width, cell + 60.0f));
    strip->gameObject().AddComponent<engine::CanvasGroup>();
    AddImage(*strip, _colors.backing, UiSprites::kPill, false);
    // Created before the steps, so the arrow is drawn beneath them where they overlap.
    RectTransform* arrow = Place("ProgressionArrow", strip->transform(), kCenter, Vec2(0.0f), Vec2(48.0f));
    AddImage(*arrow, _colors.dotActive, UiSprites::kIconArrowUp, false);
    for (int i = 0; i < n; ++i) {
        // Centre of step i, measured from the strip's middle. With five steps in a width of 744
        // the first stands at -372 + 24 + 60 = -288 and the last at +288, so the row is symmetric.
        // The circles are 96 wide in cells of 120 and sit 12 above the strip's centre line.
        const float x = -width * 0.5f + 24.0f + cell * 0.5f + i * (cell + gap);
        RectTransform* rect =
            Place(fmt::format("Step{}", i), strip->transform(), kCenter, Vec2(x, 12.0f), Vec2(cell * 0.8f));
        AddImage(*rect, _colors.panel, UiSprites::kCircle, false);
        auto* element = rect->gameObject().AddComponent<ProgressionUIElement>();
        element->text = AddText(*Stretch(fmt::format("Step{}Number", i), rect->transform()), std::to_string(i + 1),
                                _layout.bodyFontSize);
    }
    ui.progression = strip->gameObject().AddComponent<InGameProgressionUI>();
    ui.progression->arrowParent = arrow;
}

void Builder::BuildDebugLevelName(GameUi& ui, engine::Transform& page) {
    RectTransform* pill =
        Place("DebugLevelName", page, kBottomLeft, Vec2(_layout.margin, _layout.safeBottom), Vec2(560.0f, 64.0f));
    AddImage(*pill, _colors.backing, UiSprites::kPill, false);
    RectTransform* label = Stretch("DebugLevelNameText", pill->transform());
    AddText(*label, "", _layout.debugFontSize);
    // The component is put on the text object itself, not on the pill, as is done for the level
    // number.
    ui.debugLevelName = label->gameObject().AddComponent<DebugLevelName>();
}

// The hint button stands in the top bar beside the settings button, so the whole height under the
// bar is the board's; its badge hangs from its lower edge, clear of the level-part dots.
// The message is a panel over the middle of the board, shown only when a hint cannot be.
void Builder::BuildHints(GameUi& ui, engine::Transform& page) {
    const float size = _layout.iconButtonSize;
    // Takes the second slot of the top bar, for which BuildTopBar leaves room. With a margin of 40
    // and buttons of 120 it covers 184 to 304, and the level number begins 24 further on, at 328.
    // Changing the size or gap here alone would break that fit.
    RectTransform* rect =
        Place("HintButton", page, kTopLeft, Vec2(_layout.margin + size + kTopBarGap, -_layout.safeTop), Vec2(size));
    AddImage(*rect, _colors.hint, UiSprites::kCircle, true);
    ui.hintButton = rect->gameObject().AddComponent<engine::Button>();
    ui.hintButtonRect = rect;
    AddIcon(*rect, UiSprites::kIconHint, size * 0.2f);
    // Anchored to the button's bottom edge but with its pivot in the centre, so the badge
    // straddles the edge: of its 72 units, 36 hang below. Place could not do this, since it uses
    // the anchor as the pivot.
    RectTransform* badge = Element("HintBadge", rect->transform(),
                                   UiRect{kBottom, kBottom, kCenter, Vec2(-size * 0.15f, 0.0f), Vec2(132.0f, 72.0f)});
    AddImage(*badge, _colors.panel, UiSprites::kPill, false);
    RectTransform* coin = Place("HintBadgeCoin", badge->transform(), kLeft, Vec2(10.0f, 0.0f), Vec2(52.0f));
    AddImage(*coin, Color::White(), HomeSprites::kCoin, false)->SetPreserveAspect(true);
    ui.hintBadgeCoin = &coin->gameObject();
    ui.hintBadgeText = AddText(*Stretch("HintBadgeText", badge->transform()), "3", _layout.bodyFontSize);

    // Over the board, but only its Restart button takes a finger: the board stays playable.
    const float width = _layout.referenceResolution.x - 2.0f * _layout.margin;
    RectTransform* message = Place("HintMessage", page, kCenter, Vec2(0.0f), Vec2(width, 380.0f));
    AddImage(*message, _colors.panel, UiSprites::kRoundedPanel, false);
    ui.hintMessageText =
        AddText(*Place("HintMessageText", message->transform(), kTop, Vec2(0.0f, -36.0f), Vec2(width - 80.0f, 110.0f)),
                "", _layout.hudFontSize);
    // Uses the same button class as the restart button in the top bar, so both announce a restart
    // in the same way. It is a child of the message and appears and disappears with it.
    ui.hintRestartButton = TextButton<InGameRestartButton>("HintRestartButton", message->transform(), kBottom,
                                                           Vec2(0.0f, 40.0f), _colors.secondary, "Restart");
    ui.hintMessage = &message->gameObject();
    message->gameObject().SetActive(false);
}

// Must be the first thing added to its parent, so that the panel and buttons made later are drawn
// over it and receive their own fingers.
RectTransform* Builder::Backdrop(engine::Transform& parent) {
    RectTransform* dim = Stretch("Backdrop", parent);
    AddImage(*dim, _colors.dim, nullptr, true);  // catches every finger: nothing reaches the board
    return dim;
}

// Unlike with Place, the pivot is the centre, so the anchor says where the panel's middle goes.
// The end pages pass a height of 0.525, which on a page 1920 tall lifts the panel 48 above the
// middle. The fixed name lets each page's layout place its own "Panel".
RectTransform* Builder::Panel(engine::Transform& parent, Vec2 anchor, Vec2 size) {
    RectTransform* panel = Element("Panel", parent, UiRect{anchor, anchor, kCenter, Vec2(0.0f), size});
    AddImage(*panel, _colors.panel, UiSprites::kRoundedPanel, true);
    return panel;
}

// Only the outer rectangle goes through the page's layout; the track, handle area and knob are
// created directly and follow its size. The track and handle area are one handle narrower than the
// slider, 36 at each end, so a knob centred on either end stays inside: a width of 560 leaves a
// travel of 488.
engine::Slider* Builder::MakeSlider(const std::string& name, engine::Transform& parent, Vec2 position, float width) {
    const float handle = 72.0f;
    RectTransform* rect = Place(name, parent, kRight, position, Vec2(width, _layout.iconButtonSize));
    // Read back rather than taken from iconButtonSize, because the page's layout may have changed
    // it. The knob stretches over the full height, so its delta has to take the surplus away: at a
    // height of 120 the delta is 72 - 120 = -48, which leaves 72. This relies on the slider having
    // a fixed height, not one stretched to its parent.
    const float height = rect->SizeDelta().y;        // the knob stays as tall as the handle
    AddImage(*rect, Color::Clear(), nullptr, true);  // the whole height takes the finger
    RectTransform* track = engine::CreateUiObject(_scene, name + "Track", &rect->transform(), Vec2(0.0f, 0.5f),
                                                  Vec2(1.0f, 0.5f), kCenter, Vec2(0.0f), Vec2(-handle, 24.0f));
    AddImage(*track, _colors.sliderTrack, UiSprites::kPill, false);
    RectTransform* fill = Stretch(name + "Fill", track->transform());
    AddImage(*fill, _colors.sliderFill, UiSprites::kPill, false);
    RectTransform* handleArea = engine::CreateUiObject(_scene, name + "HandleArea", &rect->transform(), Vec2(0.0f),
                                                       Vec2(1.0f), kCenter, Vec2(0.0f), Vec2(-handle, 0.0f));
    RectTransform* knob = engine::CreateUiObject(_scene, name + "Handle", &handleArea->transform(), Vec2(0.0f),
                                                 Vec2(1.0f), kCenter, Vec2(0.0f), Vec2(handle, handle - height));
    AddImage(*knob, _colors.icon, UiSprites::kCircle, false);
    auto* slider = rect->gameObject().AddComponent<engine::Slider>();
    slider->SetMinValue(0.0f);
    slider->SetMaxValue(1.0f);
    slider->SetFillRect(fill);
    slider->SetHandleRect(knob);
    // The finger may land anywhere in the transparent rectangle, but the drag area is the narrower
    // track, which has the same width as the handle area.
    slider->SetDragArea(track);
    return slider;
}

void Builder::BuildSettingsPopUp(GameUi& ui, engine::Transform& page) {
    RectTransform* popUp = Stretch("SettingsPopUp", page);
    BeginPage(UiPages::kSettings);
    Backdrop(popUp->transform());
    const Vec2 panelSize(880.0f, 1040.0f);
    RectTransform* panel = Panel(popUp->transform(), kCenter, panelSize);
    engine::Transform& p = panel->transform();

    AddText(*Place("SettingsTitle", p, kTop, Vec2(0.0f, -48.0f), Vec2(480.0f, 140.0f)), "Settings",
            _layout.titleFontSize);
    engine::Button* close = nullptr;
    {
        // Made by hand because IconButton would add a ButtonClass component. This one needs only
        // the engine's Button, which is handed to the pop-up below with the other closing buttons.
        RectTransform* rect = Place("CloseButton", p, kTopRight, Vec2(-24.0f, -24.0f), Vec2(_layout.iconButtonSize));
        AddImage(*rect, _colors.secondary, UiSprites::kCircle, true);
        close = rect->gameObject().AddComponent<engine::Button>();
        AddIcon(*rect, UiSprites::kIconClose, _layout.iconButtonSize * 0.28f);
    }

    // Three rows: an icon or a label on the left, the control on the right.
    const float rowLeft = 56.0f, controlRight = -56.0f, sliderWidth = 560.0f;
    auto rowY = [&](int row) { return -300.0f - row * 200.0f; };
    // Turns the row's distance from the top into a fraction of the built-in panel height, so the
    // rows spread in proportion if the layout gives the panel another height. Row 0 is at 1 -
    // 300/1040, about 0.71, and row 2 at 1 - 700/1040, about 0.33; at the built-in height the row
    // centres lie 300, 500 and 700 under the top edge.
    auto rowAnchor = [&](int row) { return Vec2(0.0f, 1.0f + rowY(row) / panelSize.y); };

    auto row = [&](const char* name, int index) {
        const Vec2 left = rowAnchor(index), right(1.0f, left.y);
        return Element(name, p, UiRect{left, right, kCenter, Vec2(0.0f), Vec2(0.0f, _layout.iconButtonSize)});
    };
    RectTransform* musicRow = row("MusicRow", 0);
    AddImage(*Place("MusicIcon", musicRow->transform(), kLeft, Vec2(rowLeft, 0.0f), Vec2(120.0f)), _colors.icon,
             UiSprites::kIconMusic, false);
    // Hung from the right edge of a row as wide as the panel: on the built-in 880 it covers 264 to
    // 824, clear of the icon at 56 to 176. The Resume button has the same width and inset, so it
    // lines up with the sliders.
    ui.musicSlider = MakeSlider("MusicSlider", musicRow->transform(), Vec2(controlRight, 0.0f), sliderWidth);

    RectTransform* effectsRow = row("EffectsRow", 1);
    AddImage(*Place("EffectsIcon", effectsRow->transform(), kLeft, Vec2(rowLeft, 0.0f), Vec2(120.0f)), _colors.icon,
             UiSprites::kIconSound, false);
    ui.effectsSlider = MakeSlider("EffectsSlider", effectsRow->transform(), Vec2(controlRight, 0.0f), sliderWidth);

    RectTransform* hapticsRow = row("HapticsRow", 2);
    AddText(*Place("HapticsLabel", hapticsRow->transform(), kLeft, Vec2(rowLeft, 0.0f), Vec2(480.0f, 120.0f)),
            "Vibration", _layout.bodyFontSize, engine::TextAnchor::MiddleLeft);
    RectTransform* toggleRect =
        Place("HapticsToggle", hapticsRow->transform(), kRight, Vec2(controlRight, 0.0f), Vec2(_layout.iconButtonSize));
    AddImage(*toggleRect, _colors.secondary, UiSprites::kCircle, true);
    ui.hapticsToggle = toggleRect->gameObject().AddComponent<engine::Toggle>();
    // The icon's image is kept because the pop-up receives it below together with the on and off
    // sprites. It starts with the on sprite.
    ui.hapticsToggleImage = AddIcon(*toggleRect, UiSprites::kIconHapticsOn, _layout.iconButtonSize * 0.22f);

    // Home leaves the level (and closes the pop-up on the way); Resume goes back to the board.
    const float bottom = 56.0f;
    ui.settingsHomeButton = IconButton<GoHomeButton>("SettingsHomeButton", p, kBottomLeft, Vec2(56.0f, bottom),
                                                     _colors.secondary, UiSprites::kIconHome);
    engine::Button* resume = nullptr;
    RectTransform* resumeRect =
        Place("ResumeButton", p, Vec2(1.0f, 0.0f), Vec2(-56.0f, bottom), Vec2(560.0f, _layout.wideButtonSize.y));
    AddImage(*resumeRect, _colors.primary, UiSprites::kPill, true);
    resume = resumeRect->gameObject().AddComponent<ButtonWithText>();
    AddText(*Stretch("ResumeLabel", resumeRect->transform()), "Resume", _layout.buttonFontSize);

    ui.settingsPopUp = popUp->gameObject().AddComponent<ParametersPopUp>();
    ui.settingsPopUp->SetSliderMusic(ui.musicSlider);
    ui.settingsPopUp->SetSliderSoundEffect(ui.effectsSlider);
    ui.settingsPopUp->SetToggleHaptics(ui.hapticsToggle);
    // Any of these three closes the pop-up. The home button is held as a GoHomeButton, so its
    // engine Button is fetched from the same object, where IconButton put it.
    ui.settingsPopUp->SetResumeButtons({close, resume, ui.settingsHomeButton->GetComponent<engine::Button>()});
    ui.settingsPopUp->hapticsToggleImage = ui.hapticsToggleImage;
    ui.settingsPopUp->hapticsOnSprite = engine::Sprite(UiSprites::kIconHapticsOn);
    ui.settingsPopUp->hapticsOffSprite = engine::Sprite(UiSprites::kIconHapticsOff);
    ui.settingsCloseButton = close;
    ui.settingsResumeButton = resume;
    ui.inGameScreenManager->SetParametersPopUp(&popUp->gameObject());
}

void Builder::BuildEndWinPage(GameUi& ui, engine::Transform& root) {
    ui.endWinPage = MakePage<UIPageFade>("EndWinPage", root);
    BeginPage(UiPages::kEndWin);
    ui.endWinPage->SetDelayBeforeShowing(_layout.endPageDelayBeforeShowing);
    engine::Transform& page = ui.endWinPage->transform();
    Backdrop(page);
    // Lies between the backdrop and the panel by order of creation. The UV rectangle spans three
    // texture widths and five heights, so the pattern repeats instead of being stretched once over
    // the page, and it takes no fingers.
    RectTransform* confetti = Stretch("Confetti", page);
    auto* pattern = confetti->gameObject().AddComponent<engine::RawImage>();
    pattern->SetTexture(engine::Texture(UiSprites::kConfettiPattern));
    pattern->SetColor(Color(1.0f, 1.0f, 1.0f, 0.35f));
    pattern->SetUvRect(engine::Rect{0.0f, 0.0f, 3.0f, 5.0f});
    pattern->SetRaycastTarget(false);
    ui.confettiScroller = confetti->gameObject().AddComponent<Scroller>();
    ui.confettiScroller->rawImage = pattern;
    ui.confettiScroller->x = _layout.confettiScrollSpeed.x;
    ui.confettiScroller->y = _layout.confettiScrollSpeed.y;

    RectTransform* panel = Panel(page, Vec2(0.5f, 0.525f), Vec2(920.0f, 960.0f));  // clear of the money counter above
    RectTransform* title = Place("WinTitle", panel->transform(), kTop, Vec2(0.0f, -56.0f), Vec2(880.0f, 140.0f));
    ui.endWinTitle = AddText(*title, "Level 1 cleared!", _layout.titleFontSize);
    ui.endWinController = page.gameObject().AddComponent<UIEndWinController>();
    ui.endWinController->winText = ui.endWinTitle;

    RectTransform* picture = Place("WinPicture", panel->transform(), kCenter, Vec2(0.0f, -60.0f), Vec2(540.0f));
    AddImage(*picture, Color::White(), UiSprites::kWinPictureTrophy, false)->SetPreserveAspect(true);
    ui.winPicture = picture->gameObject().AddComponent<WinEmoji>();
    std::vector<engine::Sprite> pictures;
    // The four built-in pictures are used only when the layout names none; the loop after them
    // then has nothing to add. A layout with its own list replaces them entirely.
    if (_layout.winPictures.empty())
        for (const char* name : {UiSprites::kWinPictureTrophy, UiSprites::kWinPictureCrown, UiSprites::kWinPictureMedal,
                                 UiSprites::kWinPictureStars})
            pictures.emplace_back(name);
    for (const std::string& name : _layout.winPictures) pictures.emplace_back(name);
    ui.winPicture->SetSprites(std::move(pictures));

    // Anchor and pivot are both the picture's top right corner, so the positive offset pushes the
    // emoji 60 beyond it in both directions. Being a child of the picture, it moves along when the
    // layout moves that.
    RectTransform* emoji = Place("WinEmoji", picture->transform(), kTopRight, Vec2(60.0f, 60.0f), Vec2(220.0f));
    AddImage(*emoji, Color::White(), UiSprites::kWinEmojiHappy, false)->SetPreserveAspect(true);
    ui.winEmoji = emoji->gameObject().AddComponent<WinEmoji>();
    std::vector<engine::Sprite> emojis;
    if (_layout.winEmojis.empty())
        for (const char* name :
             {UiSprites::kWinEmojiHappy, UiSprites::kWinEmojiCool, UiSprites::kWinEmojiLove, UiSprites::kWinEmojiWow})
            emojis.emplace_back(name);
    for (const std::string& name : _layout.winEmojis) emojis.emplace_back(name);
    ui.winEmoji->SetSprites(std::move(emojis));

    // Continue above, restart and home below it, all standing on the bottom edge.
    const float rowY = _layout.safeBottom;
    // The bottom edge of Continue lies 48 above the row of round buttons: with a safe bottom of 60
    // and buttons of 120, at 228.
    const float continueY = rowY + _layout.iconButtonSize + 48.0f;
    ui.continueButton = TextButton<EndGameContinueButton>("ContinueButton", page, kBottom, Vec2(0.0f, continueY),
                                                          _colors.primary, "Continue");
    // Continue pops up a little as the page comes in; the page replays it at every show.
    engine::GameObject& continueObject = ui.continueButton->gameObject();
    // The starting scale has to be set here, as the tween is given only its end value. It waits as
    // long as the page does before showing, so the pop is not over while the page is still hidden.
    // OutBack overshoots full size slightly before settling. Without autoPlay it does not run at
    // creation, and without auto-kill it survives its first run and can be replayed.
    continueObject.transform().SetLocalScale(engine::Vec3(0.85f));
    auto* pop = continueObject.AddComponent<engine::TweenAnimation>();
    pop->kind = engine::TweenAnimationKind::Scale;
    pop->endValue = engine::Vec3(1.0f);
    pop->duration = 0.35f;
    pop->delay = _layout.endPageDelayBeforeShowing;
    pop->ease = engine::Ease::OutBack;
    pop->autoPlay = false;
    pop->SetAutoKill(false);
    // The pivot is at the bottom centre, so this is the distance from the page's middle to each
    // button's centre. Buttons of 120 stand at -108 and +108, which leaves 96 between them.
    const float offset = _layout.iconButtonSize * 0.5f + 48.0f;
    ui.endWinHomeButton = IconButton<GoHomeButton>("HomeButton", page, kBottom, Vec2(-offset, rowY), _colors.secondary,
                                                   UiSprites::kIconHome);
    ui.endWinRestartButton = IconButton<EndGameRestartButton>("RestartButton", page, kBottom, Vec2(offset, rowY),
                                                              _colors.secondary, UiSprites::kIconRestart);
}

void Builder::BuildEndLosePage(GameUi& ui, engine::Transform& root) {
    ui.endLosePage = MakePage<UIPageFade>("EndLosePage", root);
    BeginPage(UiPages::kEndLose);
    ui.endLosePage->SetDelayBeforeShowing(_layout.endPageDelayBeforeShowing);
    engine::Transform& page = ui.endLosePage->transform();
    Backdrop(page);
    // Same place and size as the win page's panel. The title takes 56 to 196 under the top edge
    // and the text starts right there, so moving or resizing one means adjusting the other. These
    // texts are fixed, so no pointers to them are kept in GameUi.
    RectTransform* panel = Panel(page, Vec2(0.5f, 0.525f), Vec2(920.0f, 960.0f));  // clear of the money counter above
    AddText(*Place("LoseTitle", panel->transform(), kTop, Vec2(0.0f, -56.0f), Vec2(840.0f, 140.0f)), "Level failed",
            _layout.titleFontSize);
    AddText(*Place("LoseText", panel->transform(), kTop, Vec2(0.0f, -196.0f), Vec2(840.0f, 80.0f)), "The row is full.",
            _layout.bodyFontSize);
    RectTransform* picture = Place("LosePicture", panel->transform(), kCenter, Vec2(0.0f, -90.0f), Vec2(500.0f));
    AddImage(*picture, Color::White(), UiSprites::kLosePicture, false)->SetPreserveAspect(true);

    const float rowY = _layout.safeBottom;
    const float retryY = rowY + _layout.iconButtonSize + 48.0f;
    // Stands where the win page has Continue. There is no next step to offer here, so restarting
    // takes the wide button and Home stands alone, centred beneath it.
    ui.endLoseRestartButton = TextButton<EndGameRestartButton>("RestartButton", page, kBottom, Vec2(0.0f, retryY),
                                                               _colors.primary, "Try again");
    ui.endLoseHomeButton = IconButton<GoHomeButton>("HomeButton", page, kBottom, Vec2(0.0f, rowY), _colors.secondary,
                                                    UiSprites::kIconHome);
}

}  // namespace

// The builder exists only for this expression, so it holds its reference to the layout no longer
// than the call. The result is returned by value, and its pointers refer to objects in the scene.
GameUi BuildGameUi(engine::Scene& scene, const UiLayout& layout) { return Builder(scene, layout).Build(); }

}  // namespace _LMR
