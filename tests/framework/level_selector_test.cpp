// The home screen's level list: one card per level, last level first, on the recycling list;
// tapping a card selects it and plays its level through the level loader; cards reused while
// scrolling follow their new record; the page's show refreshes the cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/pool/ObjectPool.h"
#include "engine/prefs/PrefsStore.h"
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
#include "framework/level/LevelLoader.h"
#include "framework/level/RandomManager.h"
#include "framework/ui/HomeCellData.h"
#include "framework/ui/HomeCellView.h"
#include "framework/ui/HomeLevelSelector.h"
#include "framework/ui/UIPageFade.h"

using namespace _LMR;
using engine::LogLevel;
using engine::Vec2;

namespace {

// The two backgrounds a card switches between; the helpers below tell its state by them.
const engine::Sprite kOn("card_on");
const engine::Sprite kOff("card_off");

// A card: background image and button on the root, number and name texts, a selection mark.
engine::Prefab CardPrefab() {
    // The function inside runs anew for each card the list creates and captures nothing, so each
    // card has its own objects and the prefab can be copied.
    return engine::Prefab{
        "Card", [](engine::Scene& scene) {
            engine::GameObject* o = scene.CreateObject("Card");
            o->AddComponent<engine::RectTransform>();
            auto* background = o->AddComponent<engine::Image>();
            o->AddComponent<engine::Button>();
            auto* number =
                engine::CreateUiObject(scene, "Number", &o->transform())->gameObject().AddComponent<engine::Text>();
            auto* name =
                engine::CreateUiObject(scene, "Name", &o->transform())->gameObject().AddComponent<engine::Text>();
            auto* mark =
                engine::CreateUiObject(scene, "Mark", &o->transform())->gameObject().AddComponent<engine::Image>();
            // The mark lies over the card. If it took part in raycasts, a tap on it could stop
            // there instead of reaching the button on the root.
            mark->SetRaycastTarget(false);
            // The button is not handed over here, yet the tests read selectButton, so the view has
            // to find the Button on its own object.
            auto* view = o->AddComponent<HomeCellView>();
            view->selfImage = background;
            view->selectedSprite = kOn;
            view->unselectedSprite = kOff;
            view->selectedImage = mark;
            view->levelNumberText = number;
            view->levelNameText = name;
            return o;
        }};
}

// Taps take the real route: the event system presses a card's button, the selector marks the
// record and raises its static SelectedLevelData, the LevelLoader listening there loads the level,
// and its own event fills loaded. Tests call Build() once, then tap or scroll, and read the cards
// through the list.
class LevelSelectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        // Set before any canvas is built, because the layout and the screen points used for taps
        // depend on it.
        engine::Canvas::SetScreenSize(Vec2(1080, 1920));
        // Both helpers are hooked to this fixture's loop after the reset, so they do not carry
        // over a loop from an earlier test.
        engine::Tweens::Install(loop);
        engine::Input::Install(loop);
        LevelLoader::OnLoadLevelData.Subscribe([this](const LevelData* level) { loaded.push_back(level); });
    }
    void TearDown() override { engine::ResetProcessState(); }

    // Meant to be called once per test: the second loop adds all of levels to the container, so
    // another call would list the earlier ones twice. Past the five fixed names the number counts
    // from 1, so i = 5 gives "Level6".
    void MakeLevels(int count) {
        static const char* names[] = {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"};
        for (int i = 0; i < count; ++i)
            levels.push_back(std::make_unique<LevelData>(i < 5 ? names[i] : "Level" + std::to_string(i + 1)));
        for (const auto& level : levels) container.levels.push_back(level.get());
    }

    // The page and its list (700 units tall, so two cards and a part of the third are in view),
    // the selector, and with withLoader the level loader that plays the chosen level.
    void Build(int levelCount, bool withLoader = true, const engine::Prefab* cells = nullptr) {
        MakeLevels(levelCount);
        engine::Canvas* canvas = engine::CreateCanvas(scene, "Canvas");
        events = scene.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        engine::RectTransform* pageRect = engine::CreateStretchedUiObject(scene, "HomePage", &canvas->transform());
        pageRect->gameObject().AddComponent<engine::Canvas>();
        pageRect->gameObject().AddComponent<engine::CanvasGroup>();
        page = pageRect->gameObject().AddComponent<UIPageFade>();
        // Leaves the page showing from the start, so that its cards can be seen and tapped without
        // a call to Show().
        page->hideOnAwake = false;
        // The anchors stretch the list over the page's width and pin it to the middle line, so the
        // 700 is its real height.
        engine::RectTransform* listRect = engine::CreateUiObject(scene, "Levels", &pageRect->transform(), Vec2(0, 0.5f),
                                                                 Vec2(1, 0.5f), Vec2(0.5f), Vec2(0), Vec2(0, 700));
        list = listRect->gameObject().AddComponent<engine::RecyclingListView>();
        selector = listRect->gameObject().AddComponent<HomeLevelSelector>();
        selector->parentPage = page;
        selector->levelDataContainer = &container;
        selector->scroller = list;
        // The selector keeps a pointer, so the prefab has to live as long as cards may be created.
        // The default one is a member of the fixture for that reason.
        selector->homeCellViewPrefab = cells != nullptr ? cells : &cardPrefab;
        if (withLoader) {
            // Without this object a load would log an error, as the loader's own tests show.
            scene.CreateObject("RandomManager")->AddComponent<RandomManager>();
            loader = scene.CreateObject("LevelLoader")->AddComponent<LevelLoader>();
            loader->mainLevelsContainer = &container;
        }
        // Runs the first frame, which fills the list. There is no GameManager in this scene and no
        // level is loaded here, so the tests can count loads from zero.
        loop.Step();
    }

    // Null when no card shows this record at present, or when the card is of another type. Cards
    // are reused, so the pointer may stand for a different record after scrolling.
    HomeCellView* CellFor(int dataIndex) const { return dynamic_cast<HomeCellView*>(list->VisibleCell(dataIndex)); }
    static std::string NumberOf(const HomeCellView* cell) { return cell->levelNumberText->GetText(); }
    static std::string NameOf(const HomeCellView* cell) { return cell->levelNameText->GetText(); }
    // Both signs must agree. A card with the mark on but the wrong background counts as neither
    // selected nor unselected, which is why the next helper is not simply the opposite of this
    // one.
    static bool LooksSelected(const HomeCellView* cell) {
        return cell->selectedImage->Enabled() && cell->selfImage->GetSprite() == kOn;
    }
    static bool LooksUnselected(const HomeCellView* cell) {
        return !cell->selectedImage->Enabled() && cell->selfImage->GetSprite() == kOff;
    }
    // A finger down and up on the middle of the part of the card that is in view.
    void Tap(int dataIndex) {
        HomeCellView* cell = CellFor(dataIndex);
        // A failed ASSERT in a helper leaves only the helper; the calling test goes on.
        ASSERT_NE(cell, nullptr) << "no card in view for " << dataIndex;
        const engine::Rect card = cell->GetComponent<engine::RectTransform>()->ScreenRect();
        const engine::Rect view = list->GetComponent<engine::RectTransform>()->ScreenRect();
        // Takes the overlap of card and list. Cards are 300 tall and the list 700, so the third
        // card shows about its top 100 units; its own middle would lie outside the list, where a
        // tap would miss it.
        const float bottom = std::max(card.y, view.y), top = std::min(card.y + card.height, view.y + view.height);
        const Vec2 at(card.Center().x, (bottom + top) * 0.5f);
        events->PointerDown(at);
        events->PointerUp(at);
    }

    engine::ManualClock clock{60.0f};
    engine::Scene scene;
    engine::FrameLoop loop{scene, clock};
    engine::Prefab cardPrefab = CardPrefab();
    // Owns the levels; the container and the records refer to them by plain pointer.
    std::vector<std::unique_ptr<LevelData>> levels;
    LevelDataContainer container{"main"};
    engine::EventSystem* events = nullptr;
    UIPageFade* page = nullptr;
    engine::RecyclingListView* list = nullptr;
    HomeLevelSelector* selector = nullptr;
    LevelLoader* loader = nullptr;
    std::vector<const LevelData*> loaded;
};

TEST_F(LevelSelectorTest, ThreeLevelsAreListedLastFirstAndTheListOpensAtTheTop) {
    Build(3);
    ASSERT_EQ(selector->Records().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const HomeCellData& record = *selector->Records()[static_cast<size_t>(i)];
        EXPECT_EQ(record.DataIndex, i) << "a record's data index is its place in the list";
        // The list runs backwards: with three levels, record 0 stands for level 2 and record 2 for
        // level 0.
        EXPECT_EQ(record.LevelIndex, 2 - i);
        EXPECT_EQ(record.LevelData, levels[static_cast<size_t>(2 - i)].get());
        EXPECT_FALSE(record.Selected());
    }
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0.0f);
    // The third card counts although only a part of it is in view.
    ASSERT_EQ(list->VisibleCellCount(), 3);
    EXPECT_EQ(list->VisibleCellAt(0)->DataIndex(), 0);
    struct Shown {
        int dataIndex;
        const char* number;
        const char* name;
    };
    // Number and name both come from the level index, so the first place shows "2" and "Gamma"
    // while its data index is 0.
    for (const Shown& s : {Shown{0, "2", "Gamma"}, Shown{1, "1", "Beta"}, Shown{2, "0", "Alpha"}}) {
        HomeCellView* cell = CellFor(s.dataIndex);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(NumberOf(cell), s.number) << "numbers count from 0";
        EXPECT_EQ(NameOf(cell), s.name);
        EXPECT_TRUE(LooksUnselected(cell));
        EXPECT_TRUE(cell->selectButton->Interactable());
        EXPECT_TRUE(cell->levelNumberText->Enabled());
    }
    EXPECT_FLOAT_EQ(selector->GetCellViewSize(*list, 2), 300.0f);
}

TEST_F(LevelSelectorTest, AnEmptyContainerGivesAnEmptyList) {
    Build(0);
    EXPECT_EQ(selector->GetNumberOfCells(*list), 0);
    EXPECT_EQ(list->VisibleCellCount(), 0);
    EXPECT_TRUE(selector->Records().empty());
    // The middle of the 1080 by 1920 screen, which lies inside the list. With no cards there, the
    // press must find nothing to play.
    events->PointerDown(Vec2(540, 960));
    events->PointerUp(Vec2(540, 960));
    EXPECT_TRUE(loaded.empty());
}

TEST_F(LevelSelectorTest, TappingACardPlaysItsLevelThroughTheLoader) {
    Build(3);
    // Opened after Build(), so the line looked for below can only come from the tap.
    engine::LogCapture log;
    // Place 1 is the middle one, so here data index and level index are both 1 (2 - 1).
    Tap(1);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0], levels[1].get());
    EXPECT_EQ(loader->CurrentLevelData(), levels[1].get());
    EXPECT_EQ(LevelLoader::GlobalLevelIndex(), 1) << "the chosen level becomes the player's level";
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Selected cell view"));
    EXPECT_TRUE(LooksSelected(CellFor(1)));
    EXPECT_TRUE(LooksUnselected(CellFor(0)));
    EXPECT_TRUE(selector->Records()[1]->Selected());
    // The current selection is the very record held in the list, not a copy of it.
    EXPECT_EQ(selector->CurrentSelection(), selector->Records()[1]);

    Tap(0);  // the last level, listed first
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1], levels[2].get());
    EXPECT_EQ(LevelLoader::GlobalLevelIndex(), 2);
}

TEST_F(LevelSelectorTest, TappingTheSameCardTwiceRaisesTheLevelTwiceButChangesTheLookOnce) {
    Build(3);
    std::vector<const LevelData*> announced;
    HomeLevelSelector::SelectedLevelData.Subscribe([&](const LevelData* level) { announced.push_back(level); });
    int lookChanges = 0;
    // Listens to the record itself, which speaks up only when its state changes. The second tap
    // sets a state it already has, so the count stays at 1 while the level is announced again.
    selector->Records()[2]->SelectedChanged.Subscribe([&](bool) { ++lookChanges; });
    Tap(2);
    Tap(2);
    EXPECT_EQ(announced, (std::vector<const LevelData*>{levels[0].get(), levels[0].get()}));
    EXPECT_EQ(lookChanges, 1);
    EXPECT_EQ(loaded.size(), 2u);
    EXPECT_TRUE(LooksSelected(CellFor(2)));
}

TEST_F(LevelSelectorTest, TappingASecondCardDeselectsTheFirstBeforeItsLevelIsRaised) {
    Build(3);
    Tap(0);
    ASSERT_TRUE(LooksSelected(CellFor(0)));
    bool firstLookedUnselected = false, secondLookedSelected = false;
    // Subscribed after the first tap, so it runs for the second one only. It looks at both cards
    // while the event is being raised, which proves that the old selection is cleared and the new
    // one shown before any listener hears of the level.
    HomeLevelSelector::SelectedLevelData.Subscribe([&](const LevelData*) {
        firstLookedUnselected = LooksUnselected(CellFor(0)) && !selector->Records()[0]->Selected();
        secondLookedSelected = LooksSelected(CellFor(1));
    });
    Tap(1);
    EXPECT_TRUE(firstLookedUnselected);
    EXPECT_TRUE(secondLookedSelected);
    int selected = 0;
    for (const auto& record : selector->Records()) selected += record->Selected() ? 1 : 0;
    // The flag lives in each record separately, so the selector has to keep it down to one.
    EXPECT_EQ(selected, 1);
}

TEST_F(LevelSelectorTest, APressWithoutAnyListenerOnlySelectsTheCard) {
    Build(3, /*withLoader=*/false);
    // Makes sure the premise holds: in this fixture the LevelLoader is what subscribes, and it was
    // left out.
    ASSERT_FALSE(HomeLevelSelector::SelectedLevelData.HasSubscribers());
    Tap(1);
    EXPECT_TRUE(LooksSelected(CellFor(1)));
    EXPECT_TRUE(loaded.empty());
    EXPECT_FALSE(engine::PrefsStore::Instance().HasKey("GlobalLevelIndex"));
}

TEST_F(LevelSelectorTest, ScrollingReusesAScreenfulOfCardsAndEachFollowsItsNewRecord) {
    Build(40);
    Tap(0);  // selects the last level, at the top
    HomeCellView* top = CellFor(0);
    const int createdAtStart = list->CreatedCellCount();
    // Three cards are in view at the top, and the limit leaves room for one more.
    EXPECT_LE(createdAtStart, 4);
    // A step of 170 does not divide the card height of 300, so the edges of the view cut the cards
    // at changing places.
    for (float scroll = 0.0f; scroll <= list->ScrollSize(); scroll += 170.0f) {
        list->SetScrollPosition(scroll);
        for (int i = 0; i < list->VisibleCellCount(); ++i) {
            auto* cell = dynamic_cast<HomeCellView*>(list->VisibleCellAt(i));
            ASSERT_NE(cell, nullptr);
            const HomeCellData& record = *selector->Records()[static_cast<size_t>(cell->DataIndex())];
            // Compares addresses: the card must hold the record of its present place, not an equal
            // one or the one it showed before.
            ASSERT_EQ(cell->Data().get(), &record);
            ASSERT_EQ(NumberOf(cell), std::to_string(record.LevelIndex));
            ASSERT_EQ(cell->DataIndex() == 0, LooksSelected(cell)) << "only the tapped level looks selected";
        }
    }
    // Further down, a view of 700 can touch four cards. At 510 it reaches to 1210 and so covers
    // parts of cards 1 to 4, which is why one extra is allowed.
    EXPECT_LE(list->CreatedCellCount(), createdAtStart + 1) << "cards are reused, not made anew";
    // Somewhere down the list the first card shows another record and no longer listens to the
    // selected one.
    for (float scroll = 0.0f; scroll <= list->ScrollSize(); scroll += 50.0f) {
        list->SetScrollPosition(scroll);
        // An inactive card may still carry an old index, so the card must be active as well as
        // showing another record.
        if (top->gameObject().ActiveInHierarchy() && top->DataIndex() > 0) break;
    }
    // The loop can also end without finding such a place, so its condition is checked again here.
    ASSERT_TRUE(top->gameObject().ActiveInHierarchy());
    ASSERT_NE(top->DataIndex(), 0);
    // One listener means that this card has subscribed and that whichever card showed the record
    // earlier has let go of it.
    EXPECT_EQ(top->Data()->SelectedChanged.SubscriberCount(), 1);
    EXPECT_TRUE(LooksUnselected(top));
    // Record 0 is already selected, and setting the same state again raises nothing. Switching it
    // off and on makes sure there are changes the card could wrongly hear.
    selector->Records()[0]->SetSelected(false);
    selector->Records()[0]->SetSelected(true);
    EXPECT_TRUE(LooksUnselected(top)) << "the old record's changes no longer reach it";
    // Goes straight to the record and past the selector, so two records are now selected. That is
    // fine for testing how a single card follows its record.
    top->Data()->SetSelected(true);
    EXPECT_TRUE(LooksSelected(top)) << "it follows its new record";

    list->SetScrollPosition(0.0f);
    // Whatever a reused card looked like before, it must take its look from the record it now
    // shows.
    EXPECT_TRUE(LooksUnselected(CellFor(1)));
}

TEST_F(LevelSelectorTest, ACardGivenTheSameRecordAgainListensOnce) {
    Build(3);
    HomeCellView* cell = CellFor(1);
    const std::shared_ptr<HomeCellData> record = cell->Data();
    // A second subscription would make the card answer each change twice and would leave one
    // listener behind when it is reused.
    cell->SetData(record);
    cell->SetData(record);
    EXPECT_EQ(record->SelectedChanged.SubscriberCount(), 1);
}

TEST_F(LevelSelectorTest, ADestroyedCardStopsListeningToItsRecord) {
    Build(3);
    // The shared pointer keeps the record alive on its own, so its listeners can still be counted
    // after the card is gone.
    const std::shared_ptr<HomeCellData> record = CellFor(2)->Data();
    ASSERT_EQ(record->SelectedChanged.SubscriberCount(), 1);
    scene.Destroy(&CellFor(2)->gameObject());
    // Checked before any further frame: the card lets go during Destroy itself, not at the next
    // step.
    EXPECT_EQ(record->SelectedChanged.SubscriberCount(), 0);
    record->SetSelected(true);  // nobody left to tell
    loop.Step();
}

TEST_F(LevelSelectorTest, ShowingTheParentPageShowsEveryCardAgainAndKeepsTheSelection) {
    Build(3);
    Tap(2);
    // Spoils one card's text and another's background by hand without touching the records. Only a
    // full refresh from the records can put both right.
    CellFor(0)->levelNumberText->SetText("stale");
    CellFor(2)->selfImage->SetSprite(kOff);
    page->Hide(true);
    page->Show();
    // No frame runs between Show() and these checks, so the refresh has to happen inside that
    // call.
    EXPECT_EQ(NumberOf(CellFor(0)), "2");
    EXPECT_TRUE(LooksSelected(CellFor(2))) << "the selection stays on the last tapped level";
    EXPECT_TRUE(selector->Records()[2]->Selected());

    CellFor(1)->levelNameText->SetText("stale");
    // The same refresh, asked for directly and without the page.
    selector->UpdateView();
    EXPECT_EQ(NameOf(CellFor(1)), "Beta");
}

TEST_F(LevelSelectorTest, AReloadBuildsNewRecordsAndTheOldOnesLoseTheirListeners) {
    Build(3);
    // The copy keeps the old records alive. Without it a new record could be placed at a freed
    // address and look like the old one in the comparison below.
    const std::vector<std::shared_ptr<HomeCellData>> before = selector->Records();
    selector->Reload();
    ASSERT_EQ(selector->Records().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NE(selector->Records()[i], before[i]);
        EXPECT_EQ(before[i]->SelectedChanged.SubscriberCount(), 0);
        // All three cards are in view, so each new record has exactly one listener.
        EXPECT_EQ(selector->Records()[i]->SelectedChanged.SubscriberCount(), 1);
    }
    Tap(1);
    // The tap goes through the new records and still reaches the right level.
    EXPECT_EQ(loaded.back(), levels[1].get());
}

// A card template that carries no HomeCellView.
struct PlainCell : engine::ListCellView {};

TEST_F(LevelSelectorTest, ATemplateWithoutAHomeCardLogsAndLeavesThePlaceEmpty) {
    const engine::Prefab plain{"Plain", [](engine::Scene& s) {
                                   engine::GameObject* o = s.CreateObject("Plain");
                                   o->AddComponent<engine::RectTransform>();
                                   o->AddComponent<PlainCell>();
                                   return o;
                               }};
    // The capture starts before Build(), since the cards are requested, and the error logged,
    // during the frame that Build() runs.
    engine::LogCapture log;
    Build(3, true, &plain);
    EXPECT_EQ(list->VisibleCellCount(), 0);
    EXPECT_GE(log.Count(LogLevel::Error), 1);
    bool named = false;
    // Counting errors alone would accept an unrelated one, so the text is searched for the message
    // about the missing cell.
    for (const engine::LogLine& line : log.Lines())
        named = named || (line.level == LogLevel::Error && line.text.find("cell is missing") != std::string::npos);
    EXPECT_TRUE(named);
}

}  // namespace
