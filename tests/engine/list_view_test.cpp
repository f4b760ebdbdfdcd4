// The recycling list: which cells are in view, their reuse while scrolling, reload and refresh,
// and scrolling by finger through the UI event system.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/UiObjects.h"

using namespace engine;

namespace {

struct NumberCell : ListCellView {
    int shown = -1;
    int refreshes = 0;
    std::vector<int>* clicked = nullptr;
    void Awake() override {
        GetComponent<Button>()->OnClick().Subscribe([this] {
            if (clicked) clicked->push_back(shown);
        });
    }
    void RefreshCellView() override { ++refreshes; }
};

struct NumberSource : Component, IListViewDataSource {
    int count = 100;
    float size = 100.0f;
    const Prefab* cellPrefab = nullptr;
    std::vector<int>* clicked = nullptr;
    int GetNumberOfCells(RecyclingListView&) override { return count; }
    float GetCellViewSize(RecyclingListView&, int) override { return size; }
    ListCellView* GetCellView(RecyclingListView& list, int dataIndex, int) override {
        auto* cell = dynamic_cast<NumberCell*>(list.GetCellView(*cellPrefab));
        if (!cell) return nullptr;
        cell->shown = dataIndex;
        cell->clicked = clicked;
        return cell;
    }
};

class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessState();
        Canvas::SetScreenSize(Vec2(1080, 1920));  // canvas scale 1: UI units are pixels
        canvas = CreateCanvas(scene, "Canvas");
        events = scene.CreateObject("EventSystem")->AddComponent<EventSystem>();
        // A 500-unit-tall list across the screen, centred.
        RectTransform* rt = CreateUiObject(scene, "Levels", &canvas->transform(), Vec2(0, 0.5f), Vec2(1, 0.5f),
                                           Vec2(0.5f), Vec2(0), Vec2(0, 500));
        list = rt->gameObject().AddComponent<RecyclingListView>();
        source = scene.CreateObject("Selector")->AddComponent<NumberSource>();
        source->cellPrefab = &cellPrefab;
        source->clicked = &clicked;
        Input::Install(loop);
        loop.Step();
        list->SetDataSource(source);
        list->Reload(0.0f);
    }
    void TearDown() override { ResetProcessState(); }

    // The data indices in view, as the list reports them.
    std::vector<int> Visible() const {
        std::vector<int> out;
        for (int i = 0; i < list->VisibleCellCount(); ++i) out.push_back(list->VisibleCellAt(i)->DataIndex());
        return out;
    }
    // What should be in view for cells of `size` and a 500 tall viewport, worked out directly.
    static std::vector<int> Expected(float scroll, float size, int count) {
        std::vector<int> out;
        for (int i = 0; i < count; ++i)
            if (i * size < scroll + 500.0f && (i + 1) * size > scroll) out.push_back(i);
        return out;
    }
    float ListTop() const { return list->GetComponent<RectTransform>()->ScreenRect().y + 500.0f; }

    ManualClock clock{60.0f};
    Scene scene;
    FrameLoop loop{scene, clock};
    Prefab cellPrefab{"LevelCell", [](Scene& s) {
                          GameObject* o = s.CreateObject("LevelCell");
                          o->AddComponent<RectTransform>();
                          o->AddComponent<Image>();
                          o->AddComponent<Button>();
                          o->AddComponent<NumberCell>();
                          return o;
                      }};
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
    RecyclingListView* list = nullptr;
    NumberSource* source = nullptr;
    std::vector<int> clicked;
};

TEST_F(ListViewTest, OpensAtTheStartWithOnlyTheCellsInView) {
    EXPECT_EQ(Visible(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(list->CreatedCellCount(), 5);
    EXPECT_FLOAT_EQ(list->ContentHeight(), 10000.0f);
    EXPECT_FLOAT_EQ(list->ScrollSize(), 9500.0f);
    // Cell 0 sits at the top of the list, cell 1 right below it, each full width.
    for (int i = 0; i < list->VisibleCellCount(); ++i) {
        ListCellView* cell = list->VisibleCellAt(i);
        Rect r = cell->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_NEAR(r.y + r.height, ListTop() - 100.0f * i, 1e-3f);
        EXPECT_NEAR(r.height, 100.0f, 1e-3f);
        EXPECT_NEAR(r.width, 1080.0f, 1e-3f);
        EXPECT_EQ(static_cast<NumberCell*>(cell)->shown, cell->DataIndex());
    }
}

TEST_F(ListViewTest, ScrollingThroughTheWholeListReusesAScreenfulOfCells) {
    std::set<const ListCellView*> seen;
    for (float scroll = 0.0f; scroll <= list->ScrollSize() + 37.0f; scroll += 37.0f) {
        list->SetScrollPosition(scroll);
        float at = std::min(scroll, list->ScrollSize());
        ASSERT_EQ(Visible(), Expected(at, 100.0f, 100)) << "at " << at;
        for (int i = 0; i < list->VisibleCellCount(); ++i) {
            auto* cell = static_cast<NumberCell*>(list->VisibleCellAt(i));
            ASSERT_EQ(cell->shown, cell->DataIndex());
            ASSERT_TRUE(cell->gameObject().ActiveInHierarchy());
            // Placed where its data index belongs, given the scroll.
            Rect r = cell->GetComponent<RectTransform>()->ScreenRect();
            ASSERT_NEAR(r.y + r.height, ListTop() - (100.0f * cell->DataIndex() - at), 1e-2f);
            seen.insert(cell);
        }
    }
    // At most six cells are ever in view at once (500 / 100 + 1), so six were built.
    EXPECT_EQ(list->CreatedCellCount(), 6);
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(Visible().back(), 99);
    // Going back to the top shows the first cells again, still without building more.
    list->SetScrollPosition(-50.0f);
    EXPECT_EQ(list->ScrollPosition(), 0.0f);
    EXPECT_EQ(Visible(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(list->CreatedCellCount(), 6);
}

TEST_F(ListViewTest, ReloadScrollsToTheGivenFactorAndAsksTheSourceAgain) {
    list->Reload(1.0f);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 9500.0f);
    EXPECT_EQ(Visible(), (std::vector<int>{95, 96, 97, 98, 99}));
    list->Reload(0.5f);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 4750.0f);
    EXPECT_EQ(Visible(), Expected(4750.0f, 100.0f, 100));

    source->count = 3;
    source->size = 120.0f;
    list->Reload(0.0f);
    EXPECT_EQ(Visible(), (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(list->ScrollSize(), 0.0f);  // shorter than the viewport
    EXPECT_LE(list->CreatedCellCount(), 6);

    source->count = 0;
    list->Reload(0.0f);
    EXPECT_EQ(list->VisibleCellCount(), 0);
}

TEST_F(ListViewTest, SpacingAndPaddingPushTheCellsApart) {
    list->SetSpacing(10.0f);
    list->SetPadding(20.0f, 30.0f);
    list->Reload(0.0f);
    EXPECT_FLOAT_EQ(list->CellOffset(3), 20.0f + 3 * 110.0f);
    EXPECT_FLOAT_EQ(list->ContentHeight(), 20.0f + 100 * 100.0f + 99 * 10.0f + 30.0f);
    // Cells 0..4 start above 500 (20, 130, 240, 350, 460).
    EXPECT_EQ(Visible(), (std::vector<int>{0, 1, 2, 3, 4}));
    list->SetScrollPosition(125.0f);  // cell 0 ends at 120: out of view
    EXPECT_EQ(Visible().front(), 1);
    list->JumpToDataIndex(50);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), list->CellOffset(50));
    EXPECT_EQ(Visible().front(), 50);
}

TEST_F(ListViewTest, RefreshReachesOnlyTheCellsInView) {
    list->SetScrollPosition(1000.0f);  // cells 0..4 are recycled, cells 10..14 in view
    std::vector<NumberCell*> all;
    scene.FindComponents<NumberCell>(all);
    for (NumberCell* c : all) c->refreshes = 0;
    list->RefreshVisibleCells();
    int refreshed = 0;
    for (NumberCell* c : all) {
        bool inView = c->DataIndex() >= 0;
        EXPECT_EQ(c->refreshes, inView ? 1 : 0) << c->DataIndex();
        refreshed += c->refreshes;
    }
    EXPECT_EQ(refreshed, 5);
}

TEST_F(ListViewTest, DraggingScrollsAndCancelsTheCellPressWhileATapClicks) {
    float top = ListTop();
    Vec2 onCell2(540.0f, top - 250.0f);
    events->PointerDown(onCell2);
    events->PointerUp(onCell2);
    EXPECT_EQ(clicked, std::vector<int>{2});

    // A finger that moves less than the drag threshold still clicks.
    events->PointerDown(onCell2);
    events->PointerMove(onCell2 + Vec2(0, 4));
    events->PointerUp(onCell2 + Vec2(0, 4));
    EXPECT_EQ(clicked, (std::vector<int>{2, 2}));
    EXPECT_EQ(list->ScrollPosition(), 0.0f);

    events->PointerDown(onCell2);
    events->PointerMove(onCell2 + Vec2(0, 300));  // finger up: the list moves up, later cells come in
    EXPECT_TRUE(list->IsDragging());
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 300.0f);
    events->PointerMove(onCell2 + Vec2(0, 250));
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 250.0f);
    events->PointerUp(onCell2 + Vec2(0, 250));
    EXPECT_FALSE(list->IsDragging());
    EXPECT_EQ(clicked.size(), 2u);  // the drag took the press away from the cell
    EXPECT_EQ(Visible(), Expected(250.0f, 100.0f, 100));

    // Pulling down past the start stops at the start.
    events->PointerDown(onCell2);
    events->PointerMove(onCell2 + Vec2(0, -900));
    events->PointerUp(onCell2 + Vec2(0, -900));
    EXPECT_EQ(list->ScrollPosition(), 0.0f);
}

TEST_F(ListViewTest, AMouseWheelOverTheListScrollsItANotchAtATimeWithinItsEnds) {
    const Vec2 over(540.0f, ListTop() - 250.0f);
    const float step = list->WheelStep();
    ASSERT_GT(step, 0.0f);
    Input::QueueScroll(over, -2.0f);  // toward the user: on down the list
    loop.Step();
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 2.0f * step);
    EXPECT_EQ(Visible(), Expected(2.0f * step, 100.0f, 100));
    Input::QueueScroll(over, 1.0f);
    loop.Step();
    EXPECT_FLOAT_EQ(list->ScrollPosition(), step);
    loop.Step();  // the turn is counted in its own frame only
    EXPECT_FLOAT_EQ(list->ScrollPosition(), step);
    Input::QueueScroll(over, 5.0f);  // past the start
    loop.Step();
    EXPECT_EQ(list->ScrollPosition(), 0.0f);
    Input::QueueScroll(over, -1000.0f);  // past the end
    loop.Step();
    EXPECT_EQ(list->ScrollPosition(), list->ScrollSize());

    // A wheel turned outside the list leaves it alone.
    Input::QueueScroll(Vec2(540.0f, ListTop() + 100.0f), 3.0f);
    loop.Step();
    EXPECT_EQ(list->ScrollPosition(), list->ScrollSize());
}

TEST_F(ListViewTest, ReleasedListGlidesOnThenStops) {
    Vec2 p(540.0f, ListTop() - 250.0f);
    Input::QueueTouchDown(1, p);
    loop.Step();
    for (int i = 1; i <= 6; ++i) {
        Input::QueueTouchMove(1, p + Vec2(0, 40.0f * i));
        loop.Step();
    }
    Input::QueueTouchUp(1, p + Vec2(0, 240.0f));
    loop.Step();
    float released = list->ScrollPosition();
    EXPECT_GT(list->Velocity(), 0.0f);
    loop.Step();
    EXPECT_GT(list->ScrollPosition(), released);
    ASSERT_TRUE(loop.StepUntil([&] { return list->Velocity() == 0.0f; }, 1200));
    float rest = list->ScrollPosition();
    EXPECT_GT(rest, released);
    EXPECT_LE(rest, list->ScrollSize());
    loop.StepFrames(10);
    EXPECT_EQ(list->ScrollPosition(), rest);
    EXPECT_EQ(Visible(), Expected(rest, 100.0f, 100));

    // A press stops a glide at once.
    list->SetScrollPosition(0.0f);
    Input::QueueTouchDown(2, p);
    loop.Step();
    for (int i = 1; i <= 3; ++i) {
        Input::QueueTouchMove(2, p + Vec2(0, 40.0f * i));
        loop.Step();
    }
    Input::QueueTouchUp(2, p + Vec2(0, 120.0f));
    loop.Step();
    ASSERT_GT(list->Velocity(), 0.0f);
    events->PointerDown(p);
    EXPECT_EQ(list->Velocity(), 0.0f);
    events->PointerUp(p);
}

TEST_F(ListViewTest, TallerScreenShowsMoreCellsAfterTheNextFrame) {
    RectTransform* rt = list->GetComponent<RectTransform>();
    rt->SetAnchors(Vec2(0.0f), Vec2(1.0f));  // fill the canvas
    rt->SetSizeDelta(Vec2(0.0f));
    loop.Step();
    EXPECT_EQ(list->VisibleCellCount(), 20);  // 1920 / 100, rounded up
    canvas->SetMatchWidthOrHeight(0.0f);
    Canvas::SetScreenSize(Vec2(1080, 2400));
    loop.Step();
    EXPECT_EQ(list->VisibleCellCount(), 24);
}

// Whatever sizes the list, its next frame shows as many cells as the new height holds. The list
// hangs in a 500-unit page of the canvas and fills it: 5 cells of 100 show at first. Another
// page, 300 units tall, waits beside it.
struct ResizeParts {
    Scene& scene;
    Canvas& canvas;
    RectTransform& page;
    RectTransform& other;
    RectTransform& list;
};

struct ResizeCase {
    const char* name;
    void (*change)(ResizeParts& parts);
    int visible;
};

const ResizeCase kResizeCases[] = {
    {"list grows by its size delta", [](ResizeParts& p) { p.list.SetSizeDelta(Vec2(0, 300)); }, 8},
    {"list anchors span half the page", [](ResizeParts& p) { p.list.SetAnchors(Vec2(0), Vec2(1, 0.5f)); }, 3},
    {"page grows", [](ResizeParts& p) { p.page.SetSize(Vec2(1080, 800)); }, 8},
    {"list moves to the other page", [](ResizeParts& p) { p.list.transform().SetParent(&p.other.transform(), false); },
     3},
    // The list is then laid out in the whole canvas.
    {"page loses its rectangle", [](ResizeParts& p) { p.scene.Destroy(&p.page); }, 20},
    // Half scale: the canvas is 3840 units tall.
    {"canvas scales down", [](ResizeParts& p) { p.canvas.SetReferenceResolution(Vec2(2160, 3840)); }, 25},
    // A nested canvas leaves the layout alone.
    {"page gets a canvas of its own", [](ResizeParts& p) { p.page.gameObject().AddComponent<Canvas>(); }, 5},
    {"the canvas hangs under a new root canvas scaled to half",
     [](ResizeParts& p) {
         Canvas* top = CreateCanvas(p.scene, "Top");
         top->SetReferenceResolution(Vec2(2160, 3840));
         p.canvas.transform().SetParent(&top->transform(), false);
         auto* rect = p.canvas.GetComponent<RectTransform>();
         rect->SetAnchors(Vec2(0), Vec2(1));
         rect->SetSizeDelta(Vec2(0));
     },
     25},
};

class ListViewResizeTest : public ListViewTest, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(ListViewResizeTest, NextFrameShowsWhatTheNewHeightHolds) {
    RectTransform* page = CreateStretchedUiObject(scene, "Page", &canvas->transform());
    page->SetSizeDelta(Vec2(0, -1420));  // 500 tall
    RectTransform* other = CreateStretchedUiObject(scene, "Other", &canvas->transform());
    other->SetSizeDelta(Vec2(0, -1620));  // 300 tall
    RectTransform* rt = list->GetComponent<RectTransform>();
    rt->transform().SetParent(&page->transform(), false);
    rt->SetAnchors(Vec2(0), Vec2(1));
    rt->SetSizeDelta(Vec2(0));
    loop.Step();
    ASSERT_EQ(list->VisibleCellCount(), 5);
    loop.Step();  // nothing changed: still the same
    ASSERT_EQ(list->VisibleCellCount(), 5);
    ResizeParts parts{scene, *canvas, *page, *other, *rt};
    GetParam().change(parts);
    loop.Step();
    EXPECT_EQ(list->VisibleCellCount(), GetParam().visible);
    EXPECT_EQ(list->ViewportHeight(), rt->LocalRect().height);
}

INSTANTIATE_TEST_SUITE_P(Changes, ListViewResizeTest, ::testing::ValuesIn(kResizeCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST_F(ListViewTest, TemplateWithoutACellLogsAnErrorAndLeavesThePlaceEmpty) {
    Prefab broken{"Broken", [](Scene& s) {
                      GameObject* o = s.CreateObject("Broken");
                      o->AddComponent<RectTransform>();
                      return o;
                  }};
    source->cellPrefab = &broken;
    LogCapture log;
    list->Reload(0.0f);
    EXPECT_EQ(list->VisibleCellCount(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "List view cell template 'Broken' has no ListCellView component."));
}

TEST_F(ListViewTest, DestroyedSourceIsDropped) {
    scene.Destroy(&source->gameObject());
    EXPECT_EQ(list->DataSource(), nullptr);
    list->Reload(0.0f);
    EXPECT_EQ(list->VisibleCellCount(), 0);
    EXPECT_EQ(list->NumberOfCells(), 0);
}

}  // namespace
