/*
 * Assembles the home page's object tree and wires its components to one another. BuildHomeUi runs
 * a short-lived HomeBuilder whose Build makes the screen, three slide pages and their contents,
 * then the bar, then the manager. Rectangles mostly go through Element, which lets the page layout
 * replace the built-in numbers by element name. The HomeUi handles are filled on the way and read
 * by later steps, so the order of calls counts: the bar's selectors need the pages, and the first
 * highlight needs the selectors and the manager.
 */
#include "app/HomeUiBuilder.h"

#include <string>
#include <utility>

#include <fmt/format.h>

#include "app/UiPageRects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "framework/data/UiPageLayout.h"
#include "framework/ui/HomeCellView.h"
#include "framework/ui/HomeHowToPlayMenu.h"
#include "framework/ui/HomeLevelLabel.h"
#include "framework/ui/HomeLevelSelector.h"
#include "framework/ui/HomeSprites.h"
#include "framework/ui/StartPlayingButton.h"
#include "framework/ui/UIHomeScreenManager.h"
#include "framework/ui/UIPageFade.h"
#include "framework/ui/UIPageFadeWithButton.h"
#include "framework/ui/UIPageSelectionController.h"
#include "framework/ui/UIPageSelector.h"
#include "framework/ui/UIPageSlide.h"
#include "framework/ui/UiSprites.h"

namespace _LMR {

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;

// Fractions of the parent's rectangle with y growing upwards, so an offset from kTop goes down the
// screen when its y is negative, and one from kBottom goes up when positive.
const Vec2 kTop{0.5f, 1.0f}, kCenter{0.5f, 0.5f}, kLeft{0.0f, 0.5f}, kRight{1.0f, 0.5f}, kBottom{0.5f, 0.0f};

// Keeps the level card's template alive as long as the list that builds cards from it.
class CellTemplateKeeper : public engine::Component {
public:
    // HomeUi::cellPrefab shares the same template, but its holder may drop that handle at any
    // time; this share belongs to a component on the list's own object.
    std::shared_ptr<engine::Prefab> prefab;
};

// The bar opens with the first page's selector highlighted. The manager announces its first page
// while it is being created, before any selector listens; this sets the look on the first frame.
class HighlightFirstPageSelector : public engine::Component {
public:
    engine::Ref<UIHomeScreenManager> manager;
    std::vector<engine::Ref<UIPageSelector>> selectors;

protected:
    // Compares each selector's page with the manager's current one and selects on a match. The
    // others are not touched, so they must already have their unselected look. Without a manager
    // nothing is highlighted.
    void Start() override {
        const UIHomeScreenManager* m = manager.Get();
        if (m == nullptr) return;
        for (const auto& selector : selectors)
            if (UIPageSelector* s = selector.Get(); s != nullptr && s->CorrespondingPage() == m->Current())
                s->SetSelected(true);
    }
};

// Keeps references to the arguments of BuildHomeUi, some of which may be temporaries made from
// default arguments, so a builder must not outlive that call. Whatever is needed later has to be
// copied out, as MakeCellPrefab does.
class HomeBuilder {
public:
    HomeBuilder(engine::Scene& scene, const GameUi& gameUi, const LevelDataContainer* levels, const UiLayout& ui,
                const HomeUiLayout& layout)
        : _scene(scene),
          _gameUi(gameUi),
          _levels(levels),
          _ui(ui),
          _layout(layout),
          _colors(ui.colors),
          _rects(ui.pageLayout ? ui.pageLayout(UiPages::kHome) : nullptr) {}

    HomeUi Build();

private:
    // A child where the page's layout puts the element of that name, or else at builtIn.
    RectTransform* Element(const std::string& name, engine::Transform& parent, const UiRect& builtIn) {
        // The lookup gets the name alone, not the parent. Elements that share a name, such as
        // \"Icon\" in the three selectors or \"Panel\" in the rules cards, all ask with the same
        // key.
        const UiRect r = _rects.Resolve(name, builtIn);
        return engine::CreateUiObject(_scene, name, &parent, r.anchorMin, r.anchorMax, r.pivot, r.position, r.size);
    }
    RectTransform* Place(const std::string& name, engine::Transform& parent, Vec2 anchor, Vec2 position, Vec2 size) {
        return Element(name, parent, UiRect::At(anchor, position, size));
    }
    RectTransform* Stretch(const std::string& name, engine::Transform& parent) {
        // Makes no lookup in the page layout, unlike Element: such a child fills its parent
        // whatever the layout says.
        return engine::CreateStretchedUiObject(_scene, name, &parent);
    }
    // A child filling its parent but for insets on each side.
    RectTransform* Inset(const std::string& name, engine::Transform& parent, float left, float right, float top,
                         float bottom) {
        // The anchors span the parent, so the size is a difference from the parent's size and the
        // position moves the centre. With left 40 and right 20 in a parent 1080 wide, the width is
        // 1080 - 60 = 1020 and the centre moves by +10, which puts the edges at 40 and 1060.
        return Element(name, parent,
                       UiRect{Vec2(0.0f), Vec2(1.0f), kCenter, Vec2((left - right) * 0.5f, (bottom - top) * 0.5f),
                              Vec2(-(left + right), -(top + bottom))});
    }
    engine::Image* AddImage(RectTransform& rect, const Color& color, const char* sprite, bool catchesPointer) {
        return engine::AddImage(rect, color, sprite, catchesPointer);
    }
    engine::Text* AddText(RectTransform& rect, std::string text, int fontSize,
                          engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
        return engine::AddText(rect, std::move(text), fontSize, _colors.text, alignment);
    }
    template <typename T>
    T* MakePage(const std::string& name, engine::Transform& parent, float show, float hide) {
        // T must have showDuration and hideDuration fields. The canvas and the canvas group are
        // put on the object first, so they are there by the time T is created.
        RectTransform* rect = Stretch(name, parent);
        rect->gameObject().AddComponent<engine::Canvas>();
        rect->gameObject().AddComponent<engine::CanvasGroup>();
        T* page = rect->gameObject().AddComponent<T>();
        page->showDuration = show;
        page->hideDuration = hide;
        return page;
    }
    // A wide pill button with a label; the plain UI button is returned.
    engine::Button* PillButton(const std::string& name, engine::Transform& parent, Vec2 anchor, Vec2 position,
                               const Color& color, const std::string& label) {
        // The pivot is the button's centre whatever the anchor. A caller that wants a gap to the
        // bottom edge therefore adds half the button's height to it, as the Play, replay and card
        // buttons do.
        RectTransform* rect = Element(name, parent, UiRect{anchor, anchor, kCenter, position, _ui.wideButtonSize});
        AddImage(*rect, color, UiSprites::kPill, true);
        auto* button = rect->gameObject().AddComponent<engine::Button>();
        AddText(*Stretch(name + "Label", rect->transform()), label, _ui.buttonFontSize);
        return button;
    }
    // A page's title on a dark pill: the board and the sky behind it are pale.
    void Title(engine::Transform& page, const std::string& text) {
        // The text is 40 units narrower than its pill, which leaves 20 on each side clear of the
        // rounded ends.
        const Vec2 at(0.0f, -_ui.safeTop);
        AddImage(*Place("TitleBacking", page, kTop, at, Vec2(640.0f, _layout.titleHeight)), _colors.backing,
                 UiSprites::kPill, false);
        AddText(*Place("Title", page, kTop, at, Vec2(600.0f, _layout.titleHeight)), text, _ui.titleFontSize);
    }
    // Where content may start below the top of the screen: under the money counter's row.
    float ContentTop() const { return _ui.safeTop + _ui.iconButtonSize + 24.0f + 88.0f + 40.0f; }

    // Each of these stores its handles in home and may read what earlier steps put there:
    // BuildRulesPage and BuildBar both use home.pages.
    void BuildLevelsPage(HomeUi& home, engine::Transform& page);
    void BuildPlayPage(HomeUi& home, engine::Transform& page);
    void BuildRulesPage(HomeUi& home, engine::Transform& page);
    void BuildBar(HomeUi& home, engine::Transform& screen);
    std::shared_ptr<engine::Prefab> MakeCellPrefab();

    engine::Scene& _scene;
    const GameUi& _gameUi;
    const LevelDataContainer* _levels;
    const UiLayout& _ui;
    const HomeUiLayout& _layout;
    const UiColors& _colors;
    UiPageRects _rects;
};

HomeUi HomeBuilder::Build() {
    HomeUi home;
    engine::Transform& content = _gameUi.homeContent->transform();
    RectTransform* screen = Stretch("HomeScreen", content);
    // The pages fill the screen above the bar. They slide by the full canvas width.
    RectTransform* area = Inset("HomePages", screen->transform(), 0.0f, 0.0f, 0.0f, _layout.barHeight + _ui.safeBottom);
    // This order is shared by home.pages, home.selectors and the labels and icons in BuildBar.
    // Index 1 is taken as the opening page below and index 2 as the rules page in BuildRulesPage,
    // so a reordering has to change all of them together.
    const char* names[3] = {"LevelsPage", "PlayPage", "RulesPage"};
    for (int i = 0; i < 3; ++i)
        home.pages[static_cast<size_t>(i)] =
            MakePage<UIPageSlide>(names[i], area->transform(), _layout.pageShowDuration, _layout.pageHideDuration);
    UIPageSlide* playPage = home.pages[1];
    playPage->hideOnAwake = false;  // the page the home screen opens on
    BuildLevelsPage(home, home.pages[0]->transform());
    BuildPlayPage(home, playPage->transform());
    BuildRulesPage(home, home.pages[2]->transform());
    BuildBar(home, screen->transform());

    // Added once its pages exist, so that its creation finds them set up.
    home.homeScreenManager = screen->gameObject().AddComponent<UIHomeScreenManager>();
    // The same page that had hideOnAwake cleared above; opening on another page means changing
    // both.
    home.homeScreenManager->defaultPage = playPage;
    auto* highlight = screen->gameObject().AddComponent<HighlightFirstPageSelector>();
    highlight->manager = home.homeScreenManager;
    // BuildBar has filled home.selectors by now; before it runs, the three entries are null.
    for (UIPageSelector* selector : home.selectors) highlight->selectors.emplace_back(selector);
    // Comes after the last lookup, which includes the card template's four rectangles.
    _rects.Finish();
    return home;
}

// Makes the recipe for a level card without building one. The build function captures copies of
// the colours, font sizes and rectangles, and nothing of the builder, because cards can be made
// long after the builder is gone.
std::shared_ptr<engine::Prefab> HomeBuilder::MakeCellPrefab() {
    const UiColors colors = _colors;
    const int numberFont = _ui.titleFontSize;
    const int nameFont = _ui.hudFontSize;
    // The card's parts, as the page's layout places them; every card is built from these.
    struct CardRects {
        UiRect number, name, cleared, selected;
    };
    const float badge = _layout.cellSize - 80.0f;
    // The name runs from 40 units past the disc to 330 short of the card's right end, which keeps
    // that end free for the two marks. For a card 300 high, badge is 220 and nameLeft 300, so the
    // name is 630 units narrower than the card and its centre sits 15 left of the middle.
    const float nameLeft = 40.0f + badge + 40.0f, nameRight = 330.0f;
    // Looked up once here and not in the build function, so that all cards get the same rectangles
    // and no lookup is made after Build has called Finish.
    const CardRects rects{
        _rects.Resolve("LevelNumber", UiRect::At(kLeft, Vec2(40.0f, 0.0f), Vec2(badge))),
        _rects.Resolve("LevelName", UiRect{Vec2(0.0f), Vec2(1.0f), kCenter, Vec2((nameLeft - nameRight) * 0.5f, 0.0f),
                                           Vec2(-(nameLeft + nameRight), 0.0f)}),
        _rects.Resolve("ClearedMark", UiRect::At(kRight, Vec2(-40.0f, 0.0f), Vec2(130.0f))),
        _rects.Resolve("SelectedMark", UiRect::At(kRight, Vec2(-190.0f, 0.0f), Vec2(120.0f))),
    };
    // Does the work of Element for a rectangle that is already resolved. The scene comes in as an
    // argument, so the build function can keep a copy of this without holding on to the builder.
    auto make = [](engine::Scene& scene, const char* name, engine::Transform& parent, const UiRect& r) {
        return engine::CreateUiObject(scene, name, &parent, r.anchorMin, r.anchorMax, r.pivot, r.position, r.size);
    };
    auto prefab = std::make_shared<engine::Prefab>();
    prefab->name = "HomeLevelCell";
    prefab->build = [colors, numberFont, nameFont, rects, make](engine::Scene& scene) {
        engine::GameObject* cell = scene.CreateObject("HomeLevelCell");
        cell->AddComponent<RectTransform>();
        auto* background = cell->AddComponent<engine::Image>();
        background->SetColor(colors.panel);
        background->SetSprite(engine::Sprite(HomeSprites::kCell));
        cell->AddComponent<engine::Button>();

        RectTransform* number = make(scene, "LevelNumber", cell->transform(), rects.number);
        auto* disc = number->gameObject().AddComponent<engine::Image>();
        disc->SetColor(colors.secondary);
        disc->SetSprite(engine::Sprite(UiSprites::kCircle));
        // The disc, the rim and both marks ignore the pointer, so that a tap on them still counts
        // as a tap on the card and its button.
        disc->SetRaycastTarget(false);
        // A child filling the disc, so the number follows when the page layout moves or resizes
        // LevelNumber.
        RectTransform* numberLabel = engine::CreateStretchedUiObject(scene, "LevelNumberText", &number->transform());
        auto* numberText = numberLabel->gameObject().AddComponent<engine::Text>();
        numberText->SetFontSize(numberFont);
        numberText->SetColor(colors.text);

        // The level the player is on: a gold rim round the whole card.
        RectTransform* rim = engine::CreateStretchedUiObject(scene, "CurrentMark", &cell->transform());
        auto* rimImage = rim->gameObject().AddComponent<engine::Image>();
        rimImage->SetColor(colors.dotActive);
        rimImage->SetSprite(engine::Sprite(HomeSprites::kCellRim));
        rimImage->SetRaycastTarget(false);

        RectTransform* name = make(scene, "LevelName", cell->transform(), rects.name);
        auto* nameText = name->gameObject().AddComponent<engine::Text>();
        nameText->SetFontSize(nameFont);
        nameText->SetAlignment(engine::TextAnchor::MiddleLeft);
        nameText->SetColor(colors.text);

        // A cleared level: a medal at the card's end.
        RectTransform* medal = make(scene, "ClearedMark", cell->transform(), rects.cleared);
        auto* medalImage = medal->gameObject().AddComponent<engine::Image>();
        medalImage->SetSprite(engine::Sprite(UiSprites::kWinPictureMedal));
        medalImage->SetPreserveAspect(true);
        medalImage->SetRaycastTarget(false);

        RectTransform* mark = make(scene, "SelectedMark", cell->transform(), rects.selected);
        auto* markImage = mark->gameObject().AddComponent<engine::Image>();
        markImage->SetColor(colors.dotActive);
        markImage->SetSprite(engine::Sprite(HomeSprites::kIconPlay));
        markImage->SetPreserveAspect(true);
        markImage->SetRaycastTarget(false);

        // Last: the cell takes the button of its own object when it is created.
        auto* view = cell->AddComponent<HomeCellView>();
        // The view gets pointers to the parts that differ from card to card. The background
        // already carries the unselected sprite, which agrees with the marks being switched off
        // below.
        view->selfImage = background;
        view->selectedSprite = engine::Sprite(HomeSprites::kCellSelected);
        view->unselectedSprite = engine::Sprite(HomeSprites::kCell);
        view->selectedImage = markImage;
        view->levelNumberText = numberText;
        view->levelNameText = nameText;
        view->currentImage = rimImage;
        view->completedImage = medalImage;
        // A new card claims nothing about its level: the play mark, the rim and the medal stay
        // hidden until they are enabled through the view's pointers.
        markImage->SetEnabled(false);
        rimImage->SetEnabled(false);
        medalImage->SetEnabled(false);
        return cell;
    };
    return prefab;
}

void HomeBuilder::BuildLevelsPage(HomeUi& home, engine::Transform& page) {
    Title(page, "Levels");
    // The page already ends at the bar's upper edge, so the bottom inset is just one cellSpacing,
    // 24 by default.
    RectTransform* listRect = Inset("LevelList", page, _ui.margin, _ui.margin, ContentTop(), _layout.cellSpacing);
    AddImage(*listRect, Color::Clear(), nullptr, true);  // a finger between two cards still scrolls
    home.levelList = listRect->gameObject().AddComponent<engine::RecyclingListView>();
    home.levelList->SetSpacing(_layout.cellSpacing);
    home.levelList->SetPadding(0.0f, _layout.cellSpacing);

    home.cellPrefab = MakeCellPrefab();
    listRect->gameObject().AddComponent<CellTemplateKeeper>()->prefab = home.cellPrefab;
    home.levelSelector = listRect->gameObject().AddComponent<HomeLevelSelector>();
    // The same value from which MakeCellPrefab sized the disc; a different height here would no
    // longer suit the parts of the card.
    home.levelSelector->cellSize = _layout.cellSize;
    home.levelSelector->parentPage = _gameUi.homePage;
    home.levelSelector->levelDataContainer = _levels;
    home.levelSelector->scroller = home.levelList;
    // A plain pointer with no share in the template. It stays valid because the keeper added above
    // sits on the same object as this selector.
    home.levelSelector->homeCellViewPrefab = home.cellPrefab.get();
}

void HomeBuilder::BuildPlayPage(HomeUi& home, engine::Transform& page) {
    // The title at the top, the saved level under the money counter's row, the Play button over
    // the bar: the board is framed in the band they leave free, clear of all three. Dark pills
    // keep the title and the level line readable over the pale sky.
    const Vec2 titleAt(0.0f, -_ui.safeTop), titleSize(900.0f, 180.0f);
    RectTransform* titleBacking = Place("GameTitleBacking", page, kTop, titleAt, titleSize);
    AddImage(*titleBacking, _colors.backing, UiSprites::kPill, false);
    AddText(*Place("GameTitle", page, kTop, titleAt, Vec2(860.0f, titleSize.y)), "Stack Parade",
            _ui.titleFontSize + 32);
    // Anchored 20 units higher than where content starts on the other pages. With a safeTop of 100
    // and icon buttons of 120, ContentTop() is 372 and the line sits at -352.
    const Vec2 levelAt(0.0f, 20.0f - ContentTop()), levelSize(560.0f, 110.0f);
    RectTransform* levelBacking = Place("SavedLevelBacking", page, kTop, levelAt, levelSize);
    AddImage(*levelBacking, _colors.backing, UiSprites::kPill, false);
    // The backings are listed and not the texts: each is wider than its text and as high, so
    // together they give the full area taken at the top.
    home.playPageTop = {titleBacking, levelBacking};
    RectTransform* levelRect = Place("SavedLevel", page, kTop, levelAt, Vec2(520.0f, levelSize.y));
    engine::Text* levelText = AddText(*levelRect, "Level 1", _ui.hudFontSize);
    home.levelLabel = levelRect->gameObject().AddComponent<HomeLevelLabel>();
    home.levelLabel->text = levelText;
    home.levelLabel->page = _gameUi.homePage;
    // Leaves 48 units between the button and the page's bottom edge: a button 160 high has its
    // centre at 48 + 80 = 128.
    engine::Button* play = PillButton("PlayButton", page, kBottom, Vec2(0.0f, 48.0f + _ui.wideButtonSize.y * 0.5f),
                                      _colors.primary, "Play");
    home.playButton = play->gameObject().AddComponent<StartPlayingButton>();
}

void HomeBuilder::BuildRulesPage(HomeUi& home, engine::Transform& page) {
    Title(page, "How to play");
    // Holds both the replay button and the walk-through, so the inset below the money counter's
    // row is applied once for the two.
    RectTransform* body = Inset("RulesBody", page, 0.0f, 0.0f, ContentTop(), 0.0f);
    // Under the cards, at the foot of the page: shown once the walk-through has hidden itself.
    engine::Button* replay =
        PillButton("ReplayButton", body->transform(), kBottom, Vec2(0.0f, 24.0f + _ui.wideButtonSize.y * 0.5f),
                   _colors.secondary, "Show again");

    // The menu and its cards take the general page durations from _ui; the ones in _layout are for
    // the slides between the three home pages.
    home.howToPlay =
        MakePage<HomeHowToPlayMenu>("HowToPlay", body->transform(), _ui.pageShowDuration, _ui.pageHideDuration);
    // This is the page the menu is being built into, so each showing of the rules page can start
    // the walk-through again.
    home.howToPlay->replayOnShowOf = home.pages[2];
    home.howToPlay->replayButton = replay;
    const size_t count = _layout.rulesCards.size();
    // A card from the top of the body down: its step, its picture, its words, its button.
    constexpr float kPanelHeight = 900.0f, kPicture = 330.0f;
    // Every card fills the menu, so they all lie in the same place and are meant to show in turn.
    // The menu is handed no list of them; they are its children, created in reading order. The six
    // default cards are numbered \"1 / 6\" to \"6 / 6\", and an empty rulesCards gives no card at
    // all.
    for (size_t i = 0; i < count; ++i) {
        auto* card = MakePage<UIPageFadeWithButton>(fmt::format("RulesCard{}", i + 1), home.howToPlay->transform(),
                                                    _ui.pageShowDuration, _ui.pageHideDuration);
        engine::Transform& c = card->transform();
        // Measured from the panel's top, the step takes 28 to 100, the picture 112 to 442 and the
        // text 460 to 650. The button stands 36 above the panel's bottom edge, so in a panel 900
        // high it stays clear of the text up to a height of 214.
        RectTransform* panel = Place("Panel", c, kTop, Vec2(0.0f, -20.0f), Vec2(920.0f, kPanelHeight));
        AddImage(*panel, _colors.panel, UiSprites::kRoundedPanel, true);
        AddText(*Place("Step", panel->transform(), kTop, Vec2(0.0f, -28.0f), Vec2(400.0f, 72.0f)),
                fmt::format("{} / {}", i + 1, count), _ui.bodyFontSize);
        RectTransform* picture = Place("Picture", panel->transform(), kTop, Vec2(0.0f, -112.0f), Vec2(kPicture));
        AddImage(*picture, Color::White(), _layout.rulesCards[i].picture.c_str(), false)->SetPreserveAspect(true);
        AddText(*Place("Text", panel->transform(), kTop, Vec2(0.0f, -460.0f), Vec2(824.0f, 190.0f)),
                _layout.rulesCards[i].text, _ui.bodyFontSize);
        // Only the last card says \"Got it\": with six cards, i = 5 makes i + 1 < count false.
        card->button =
            PillButton("NextButton", panel->transform(), kBottom, Vec2(0.0f, 36.0f + _ui.wideButtonSize.y * 0.5f),
                       _colors.primary, i + 1 < count ? "Next" : "Got it");
    }
}

void HomeBuilder::BuildBar(HomeUi& home, engine::Transform& screen) {
    // The same sum as the bottom inset of HomePages in Build. The two must stay equal, or the
    // pages and the bar overlap or leave a gap.
    const float barTotal = _layout.barHeight + _ui.safeBottom;
    RectTransform* bar =
        Element("HomeBar", screen, UiRect{Vec2(0.0f), Vec2(1.0f, 0.0f), kBottom, Vec2(0.0f), Vec2(0.0f, barTotal)});
    AddImage(*bar, _colors.panel, nullptr, true);
    const char* labels[3] = {"Levels", "Play", "Rules"};
    const char* icons[3] = {HomeSprites::kIconLevels, HomeSprites::kIconPlay, HomeSprites::kIconRules};
    for (int i = 0; i < 3; ++i) {
        // The centre of the i-th third of the bar: 1/6, 1/2 and 5/6 of its width, or 180, 540 and
        // 900 on a canvas 1080 wide. Each third is 360 wide, so even the default selected width of
        // 320 fits.
        const Vec2 anchor((static_cast<float>(i) + 0.5f) / 3.0f, 0.0f);
        // Centred in the part of the bar above safeBottom. At the default bar height of 232, a
        // selected selector 212 high leaves 10 units above and below.
        RectTransform* rect =
            Element(fmt::format("{}Selector", labels[i]), bar->transform(),
                    UiRect{anchor, anchor, kCenter, Vec2(0.0f, _ui.safeBottom + _layout.barHeight * 0.5f),
                           _layout.selectorSize});
        AddImage(*rect, Color::Clear(), nullptr, true);  // the whole selector takes the finger
        rect->gameObject().AddComponent<engine::Button>();
        // Stretched, so the pill follows whatever size the selector takes. Its canvas group, not
        // its image, is what the selector receives as background.
        RectTransform* highlight = Stretch("Highlight", rect->transform());
        auto* group = highlight->gameObject().AddComponent<engine::CanvasGroup>();
        AddImage(*highlight, _colors.secondary, UiSprites::kPill, false);
        // Has a fixed size about the selector's centre, so a change of the selector's size does
        // not scale it.
        RectTransform* icon = Place("Icon", rect->transform(), kCenter, Vec2(0.0f), Vec2(_layout.selectorIconSize));
        AddImage(*icon, _colors.icon, icons[i], false)->SetPreserveAspect(true);
        // A strip as wide as the selector, from 10 to 66 units above its bottom edge.
        RectTransform* label =
            Element("Label", rect->transform(),
                    UiRect{Vec2(0.0f), Vec2(1.0f, 0.0f), kBottom, Vec2(0.0f, 10.0f), Vec2(0.0f, 56.0f)});
        engine::Text* text = AddText(*label, labels[i], _ui.bodyFontSize - 8);

        // Added when the button, highlight, icon and label are all in place. Only the selected
        // size is passed on; the resting size is that of the rectangle itself, which the page
        // layout may have replaced.
        auto* selector = rect->gameObject().AddComponent<UIPageSelector>();
        selector->correspondingPage = home.pages[static_cast<size_t>(i)];
        selector->text = text;
        selector->iconParent = icon;
        selector->background = group;
        selector->selectedSize = _layout.selectorSelectedSize;
        selector->animationDuration = _layout.selectorAnimationDuration;
        home.selectors[static_cast<size_t>(i)] = selector;
    }
    // Comes after the loop, so the three selectors are already under the bar when the controller
    // is created; none of them is passed to it here.
    home.selectionController = bar->gameObject().AddComponent<UIPageSelectionController>();
}

}  // namespace

// gameUi.homeContent must be set, as it is dereferenced unchecked. Apart from cellPrefab, the
// handles returned are plain pointers to objects in the scene and must not be used after those are
// destroyed.
HomeUi BuildHomeUi(engine::Scene& scene, const GameUi& gameUi, const LevelDataContainer* mainLevels,
                   const UiLayout& uiLayout, const HomeUiLayout& layout) {
    return HomeBuilder(scene, gameUi, mainLevels, uiLayout, layout).Build();
}

}  // namespace _LMR
