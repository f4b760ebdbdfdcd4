// UI layout (canvas scaling, anchors, pivots), canvas groups, controls and the pointer's path
// through the event system.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiObjects.h"

using namespace engine;

namespace {

// The four fields are checked one by one with EXPECT, so a failure shows which edge or side is off
// and the rest are still compared. The tolerance is in the units of the rectangles passed in:
// canvas units for CanvasRect, pixels for ScreenRect.
void ExpectRectNear(const Rect& actual, const Rect& expected, float eps = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.width, expected.width, eps);
    EXPECT_NEAR(actual.height, expected.height, eps);
}

// Position is multiplied as well as size. That works because a root canvas starts at (0, 0) on the
// screen, so a canvas rectangle {10, 20, 30, 40} at factor 2 lies at {20, 40, 60, 80} in pixels.
Rect Scaled(const Rect& r, float s) { return {r.x * s, r.y * s, r.width * s, r.height * s}; }

// Fixture with one root canvas and one event system in a fresh scene. gtest builds the members
// before it calls SetUp, so the process state is reset after the canvas and event system exist. A
// test that relies on the event system being the current one therefore steps the loop first.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override { ResetProcessState(); }

    // A UI object with an Image (so it catches the pointer) and a Button.
    Button* MakeButton(const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
        // Anchors and pivot are all at the middle, so pos is the offset of the button's centre
        // from its parent's centre, in canvas units with y pointing up. Position (0, 200) with
        // size (300, 100) covers x from -150 to 150 and y from 150 to 250 around that centre.
        RectTransform* rt = CreateUiObject(scene, name, parent, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), pos, size);
        rt->gameObject().AddComponent<Image>();
        return rt->gameObject().AddComponent<Button>();
    }
    // Screen point of a canvas point (root canvas scale).
    Vec2 Screen(Vec2 canvasPoint) const { return canvasPoint * canvas->ScaleFactor(); }
    // Read from the canvas at the moment of the call. A test that keeps the result in a local must
    // not change the screen size or the match value afterwards, or the point no longer lies at the
    // centre.
    Vec2 CanvasCentre() const { return canvas->CanvasSize() * 0.5f; }
    // Press and release at one point, with no move between them. This goes straight to the event
    // system, so it needs neither Input nor a loop step. The parameter hides the fixture's pointer
    // of the same name.
    void Tap(EventSystem& events, Vec2 screen) {
        events.PointerDown(screen);
        events.PointerUp(screen);
    }

    ManualClock clock{60.0f};
    Scene scene;
    // Holds references to the scene and the clock, so it has to be declared after both. Tests that
    // call the event system directly never step it; the one that goes through Input must.
    FrameLoop loop{scene, clock};
    // This pointer and the one below lead to objects created in the scene, so the scene must be
    // declared earlier: members are initialised in the order of their declaration.
    Canvas* canvas = CreateCanvas(scene, "Canvas");
    EventSystem* events = scene.CreateObject("EventSystem")->AddComponent<EventSystem>();
};

// ---- Canvas scaling ----

struct ScaleCase {
    Vec2 screen;
    // 0 takes the width ratio, 1 the height ratio, and values between blend the two.
    float match;
    // Screen pixels per canvas unit.
    float expectedScale;
};

// For 1440x1920 the width ratio is 1440 / 1080 = 1.333 and the height ratio is 1. Halfway gives
// sqrt(1.333 * 1) = 1.155, where an arithmetic mean would give 1.167; the tolerance of 1e-4 tells
// them apart.
TEST_F(UiTest, CanvasScaleFollowsWidthHeightOrBoth) {
    // 1080x1920 reference. Matching both halfway is the geometric mean of the two ratios.
    const ScaleCase cases[] = {
        {{1080, 1920}, 0.5f, 1.0f},
        {{2160, 3840}, 0.5f, 2.0f},
        {{1440, 1920}, 0.0f, 1440.0f / 1080.0f},
        {{1440, 1920}, 1.0f, 1.0f},
        {{1440, 1920}, 0.5f, std::sqrt(1440.0f / 1080.0f)},
        {{720, 1560}, 0.0f, 720.0f / 1080.0f},
        {{720, 1560}, 1.0f, 1560.0f / 1920.0f},
    };
    for (const ScaleCase& c : cases) {
        // The same canvas serves all cases. Its scale is read right after the two setters with no
        // loop step between, so both have to take effect at once.
        Canvas::SetScreenSize(c.screen);
        canvas->SetMatchWidthOrHeight(c.match);
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        EXPECT_NEAR(canvas->ScaleFactor(), c.expectedScale, 1e-4f);
        // The canvas size is the screen divided by the scale. 720x1560 matched by width has scale
        // 0.667 and so a canvas of 1080 x 2340 units: the matched side keeps its reference length
        // and the other one gives way.
        EXPECT_NEAR(canvas->CanvasSize().x, c.screen.x / c.expectedScale, 0.01f);
        EXPECT_NEAR(canvas->CanvasSize().y, c.screen.y / c.expectedScale, 0.01f);
        // Scale and canvas size cancel out, so the root rectangle covers exactly the whole screen
        // in pixels for any match value.
        ExpectRectNear(canvas->GetComponent<RectTransform>()->ScreenRect(), Rect{0, 0, c.screen.x, c.screen.y});
    }
}

// ---- Rectangles under anchors and pivots ----

struct LayoutCase {
    const char* name;
    // Anchors are fractions of the parent's rectangle. The size is the span between the anchors
    // plus sizeDelta, and position moves the pivot away from its reference point within that span.
    // With both anchors equal the span is 0 and sizeDelta is the size itself.
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    // The expected rectangle in canvas units, for a canvas of size W x H.
    Rect (*expected)(float W, float H);
};

TEST_F(UiTest, RectanglesFollowAnchorsAndPivotsAtTwoAspectRatios) {
    const LayoutCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         [](float W, float H) {
             return Rect{W / 2 - 100, H / 2 - 50, 200, 100};
         }},
        {"centred, moved",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {30, -40},
         {200, 100},
         [](float W, float H) {
             return Rect{W / 2 - 100 + 30, H / 2 - 50 - 40, 200, 100};
         }},
        {"top-left corner",
         {0, 1},
         {0, 1},
         {0, 1},
         {20, -30},
         {300, 80},
         [](float, float H) {
             // The pivot is the rectangle's own top-left corner, placed at (20, H - 30). A Rect
             // starts at its lower edge, so the height of 80 is subtracted as well.
             return Rect{20, H - 30 - 80, 300, 80};
         }},
        {"bottom-right corner, centre pivot",
         {1, 0},
         {1, 0},
         {0.5f, 0.5f},
         {-100, 60},
         {120, 40},
         [](float W, float) {
             // The centre sits at (W - 100, 60), and half the size, (60, 20), is taken off to
             // reach the lower left corner.
             return Rect{W - 100 - 60, 60 - 20, 120, 40};
         }},
        {"bottom strip",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 50},
         {-40, 120},
         [](float W, float) {
             // The anchors span the full width, so the width is W - 40. The pivot is at half of
             // it, on W / 2, which leaves W / 2 - (W - 40) / 2 = 20 on each side.
             return Rect{20, 50, W - 40, 120};
         }},
        {"full stretch, odd pivot",
         {0, 0},
         {1, 1},
         {1, 1},
         {0, 0},
         {0, 0},
         [](float W, float H) {
             return Rect{0, 0, W, H};
         }},
        {"right half with margin",
         {0.5f, 0},
         {1, 1},
         {0, 0},
         {10, 10},
         {-20, -20},
         [](float W, float H) {
             // The anchor span is W / 2 wide and starts at W / 2. Moving the left edge in by 10
             // and taking 20 off the width ends the rectangle at W - 10, a margin of 10 on both
             // sides.
             return Rect{W / 2 + 10, 10, W / 2 - 20, H - 20};
         }},
    };
    // The first screen equals the reference, so its scale is 1 and canvas units are pixels. The
    // second is larger both ways, with ratios 1.42 and 1.07, so its scale is above 1 and a mix-up
    // of canvas units and pixels shows.
    for (Vec2 screen : {Vec2(1080, 1920), Vec2(1536, 2048)}) {
        Canvas::SetScreenSize(screen);
        // Read after the screen size is set, because the canvas size and the factor both depend on
        // it.
        float W = canvas->CanvasSize().x, H = canvas->CanvasSize().y;
        float f = canvas->ScaleFactor();
        for (const LayoutCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << screen.x << "x" << screen.y);
            RectTransform* rt = CreateUiObject(scene, c.name, &canvas->transform(), c.anchorMin, c.anchorMax, c.pivot,
                                               c.position, c.sizeDelta);
            Rect expected = c.expected(W, H);
            ExpectRectNear(rt->CanvasRect(), expected);
            // The tolerance is wider here because rounding errors in canvas units are multiplied
            // by the scale.
            ExpectRectNear(rt->ScreenRect(), Scaled(expected, f), 0.05f);
            EXPECT_NEAR(rt->LocalRect().width, expected.width, 0.01f);
            // LocalRect is measured from the object's own pivot: with pivot 0.5 and width 200 it
            // starts at -100, with pivot 0 at 0.
            EXPECT_NEAR(rt->LocalRect().x, -c.pivot.x * expected.width, 0.01f);
            scene.Destroy(&rt->gameObject());
        }
    }
}

// The panel is 400 wide and centred, so its lower left corner is at c - 200. The icon hangs from
// that corner with its own corner as pivot, which puts it at c - 200 + 10.
TEST_F(UiTest, ChildrenAreLaidOutInTheirParentAndScaleWithIt) {
    Vec2 c = CanvasCentre();
    RectTransform* parent =
        CreateUiObject(scene, "panel", &canvas->transform(), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(400));
    RectTransform* child = CreateUiObject(scene, "icon", &parent->transform(), Vec2(0, 0), Vec2(0, 0), Vec2(0, 0),
                                          Vec2(10, 10), Vec2(100, 50));
    // A plain object in between passes the panel's rectangle through.
    GameObject* plain = scene.CreateObject("group", &parent->transform());
    // Stretched over the panel with -100 on both sides, this is 400 - 100 = 300 wide and centred,
    // hence c - 150 below. The plain object adds no rectangle of its own, and ParentRect looks
    // past it to the panel.
    RectTransform* grandchild = CreateUiObject(scene, "fill", &plain->transform(), Vec2(0, 0), Vec2(1, 1), Vec2(0.5f),
                                               Vec2(0), Vec2(-100, -100));
    ExpectRectNear(child->CanvasRect(), Rect{c.x - 200 + 10, c.y - 200 + 10, 100, 50});
    ExpectRectNear(grandchild->CanvasRect(), Rect{c.x - 150, c.y - 150, 300, 300});
    EXPECT_EQ(grandchild->ParentRect(), parent);

    // Scaling the panel by 2 about its centre scales the child's place and size with it.
    parent->transform().SetLocalScale(Vec3(2, 2, 1));
    // Scaling happens about the panel's pivot, its centre. The icon's corner was 190 units left of
    // and below it, so it moves to 380, and its size of 100 x 50 doubles.
    ExpectRectNear(child->CanvasRect(), Rect{c.x - 380, c.y - 380, 200, 100});
    EXPECT_NEAR(child->PixelScale().x, 2.0f * canvas->ScaleFactor(), 1e-4f);
    EXPECT_NEAR(child->LocalRect().width, 100.0f, 1e-4f);  // its own units do not change
    // A scale of 0 collapses the rectangle onto the pivot.
    parent->transform().SetLocalScale(Vec3(0, 0, 1));
    EXPECT_EQ(child->CanvasRect().width, 0.0f);
}

TEST_F(UiTest, LocalPositionAndSizeSettersMoveTheUnderlyingValues) {
    RectTransform* parent =
        CreateUiObject(scene, "panel", &canvas->transform(), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(400));
    RectTransform* arrow = CreateUiObject(scene, "arrow", &parent->transform(), Vec2(0, 0), Vec2(0, 0), Vec2(0.5f),
                                          Vec2(15, 25), Vec2(20));
    // LocalPosition is measured from the parent's pivot and AnchoredPosition from the anchor. The
    // anchor is the panel's left edge, 200 units left of its centre, so an anchored 15 reads as 15
    // - 200 = -185.
    EXPECT_NEAR(arrow->LocalPosition().x, -185.0f, 1e-4f);
    arrow->SetLocalPosition(Vec2(0.0f));  // onto the panel's pivot
    // The setter converts back the other way: local 0 lies 200 units from the corner anchor on
    // both axes.
    EXPECT_NEAR(arrow->AnchoredPosition().x, 200.0f, 1e-4f);
    EXPECT_NEAR(arrow->AnchoredPosition().y, 200.0f, 1e-4f);
    EXPECT_NEAR(arrow->ScreenPosition().x, parent->ScreenPosition().x, 1e-3f);

    RectTransform* bar =
        CreateUiObject(scene, "bar", &parent->transform(), Vec2(0, 0), Vec2(0.5f, 1), Vec2(0.5f), Vec2(0), Vec2(0));
    EXPECT_NEAR(bar->Size().x, 200.0f, 1e-4f);
    // The anchors stay put and SizeDelta absorbs the difference. They span 200 x 400 of the panel,
    // so a size of 250 x 300 needs a delta of (50, -100).
    bar->SetSize(Vec2(250, 300));
    EXPECT_NEAR(bar->SizeDelta().x, 50.0f, 1e-4f);
    EXPECT_NEAR(bar->SizeDelta().y, -100.0f, 1e-4f);
    EXPECT_NEAR(bar->Size().y, 300.0f, 1e-4f);

    Vec2 local;
    // The offset from the pivot is turned into pixels here, and the conversion must give the same
    // canvas units back. ASSERT stops the test if it fails, since the checks below read local.
    ASSERT_TRUE(bar->ScreenPointToLocal(bar->ScreenPosition() + Vec2(10, -20) * canvas->ScaleFactor(), local));
    EXPECT_NEAR(local.x, 10.0f, 1e-3f);
    EXPECT_NEAR(local.y, -20.0f, 1e-3f);
}

// ---- Canvas groups ----

struct GroupLayer {
    float alpha;
    bool interactable, blocks, ignoreParents;
};
// One chain of nested groups and the state that should come out at the bottom of it.
struct GroupCase {
    const char* name;
    std::vector<GroupLayer> layers;  // outermost first; the last is on the object itself
    CanvasGroupState expected;
};

// Going up from the object, alphas multiply and a false flag at any level wins, until a group that
// ignores its parents ends the walk. In the last case 0.5 * 0.5 = 0.25 and the innermost group
// turns interactable off, while the outermost 0.1 and its false flags are not counted.
TEST_F(UiTest, NestedCanvasGroupsCombine) {
    const GroupCase cases[] = {
        {"none", {}, {1.0f, true, true}},
        {"alphas multiply", {{0.5f, true, true, false}, {0.5f, true, true, false}}, {0.25f, true, true}},
        {"outer not interactable", {{1, false, true, false}, {1, true, true, false}}, {1.0f, false, true}},
        {"inner not blocking", {{1, true, true, false}, {0.8f, true, false, false}}, {0.8f, true, false}},
        {"inner ignores the parents", {{0, false, false, false}, {0.5f, true, true, true}}, {0.5f, true, true}},
        {"middle ignores what is above it",
         {{0.1f, false, false, false}, {0.5f, true, true, true}, {0.5f, false, true, false}},
         {0.25f, false, true}},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts again at the canvas. Layers left from earlier cases are then siblings
        // and not ancestors, so they cannot affect the result.
        Transform* parent = &canvas->transform();
        GameObject* last = nullptr;
        for (const GroupLayer& l : c.layers) {
            last = &CreateUiObject(scene, "layer", parent)->gameObject();
            auto* g = last->AddComponent<CanvasGroup>();
            g->SetAlpha(l.alpha);
            g->SetInteractable(l.interactable);
            g->SetBlocksRaycasts(l.blocks);
            g->SetIgnoreParentGroups(l.ignoreParents);
            parent = &last->transform();
        }
        // The leaf carries no group, so its state comes wholly from the layers above it. With no
        // layers it hangs directly from the canvas and has to report the defaults.
        GameObject* leaf = &CreateUiObject(scene, "leaf", parent)->gameObject();
        CanvasGroupState s = ResolveCanvasGroups(*leaf);
        EXPECT_NEAR(s.alpha, c.expected.alpha, 1e-6f);
        EXPECT_EQ(s.interactable, c.expected.interactable);
        EXPECT_EQ(s.blocksRaycasts, c.expected.blocksRaycasts);
    }
}

TEST_F(UiTest, DisabledGroupComponentCountsAsAbsent) {
    GameObject* page = &CreateUiObject(scene, "page", &canvas->transform())->gameObject();
    auto* group = page->AddComponent<CanvasGroup>();
    group->SetAlpha(0.0f);
    group->SetInteractable(false);
    EXPECT_FALSE(ResolveCanvasGroups(*page).interactable);
    // The group keeps its alpha of 0 and its false flag but is skipped while disabled, so the
    // state falls back to alpha 1 and interactable.
    group->SetEnabled(false);
    EXPECT_TRUE(ResolveCanvasGroups(*page).interactable);
    EXPECT_EQ(ResolveCanvasGroups(*page).alpha, 1.0f);
}

// ---- Slider and toggle values ----

TEST_F(UiTest, SliderSetFromCodeRaisesOnlyWhenTheValueChanges) {
    // A new slider has an upper limit of 1, which the clamping below depends on. The comparison
    // with the old value comes after clamping: 5 becomes 1 and raises, then 2 becomes 1 as well
    // and stays silent.
    auto* slider = CreateUiObject(scene, "music", &canvas->transform())->gameObject().AddComponent<Slider>();
    std::vector<float> changes;
    slider->OnValueChanged().Subscribe([&](float v) { changes.push_back(v); });

    slider->SetValue(0.33f);
    EXPECT_EQ(changes, std::vector<float>{0.33f});
    slider->SetValue(0.33f);  // same value: nothing
    EXPECT_EQ(changes.size(), 1u);
    slider->SetValueWithoutNotify(0.7f);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_FLOAT_EQ(slider->Value(), 0.7f);
    slider->SetValue(5.0f);  // clamped to the range
    EXPECT_EQ(changes.back(), 1.0f);
    slider->SetValue(2.0f);  // clamps to 1 again: no change
    EXPECT_EQ(changes.size(), 2u);
    slider->SetMaxValue(0.5f);  // the range shrinks under the value: it moves, and says so
    EXPECT_EQ(changes.back(), 0.5f);
    // The value now sits at the top of the smaller range, 0.5 / 0.5 = 1.
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 1.0f);
}

TEST_F(UiTest, SliderWithWholeNumbersRounds) {
    auto* slider = CreateUiObject(scene, "count", &canvas->transform())->gameObject().AddComponent<Slider>();
    // The range has to grow first: under the default limit of 1, the 2.6 set below would be
    // clamped to 1.
    slider->SetMaxValue(10.0f);
    slider->SetWholeNumbers(true);
    int raised = 0;
    slider->OnValueChanged().Subscribe([&](float) { ++raised; });
    // Rounding comes before the comparison with the current value. 2.6 becomes 3 and raises; 3.4
    // becomes 3 too and does not. Half of the range from 0 to 10 then gives 5 and the second
    // raise.
    slider->SetValue(2.6f);
    EXPECT_EQ(slider->Value(), 3.0f);
    slider->SetValue(3.4f);  // rounds to the value it has
    EXPECT_EQ(raised, 1);
    slider->SetNormalizedValue(0.5f);
    EXPECT_EQ(slider->Value(), 5.0f);
    EXPECT_EQ(raised, 2);
}

TEST_F(UiTest, SliderFillAndHandleFollowTheValue) {
    RectTransform* rt = CreateUiObject(scene, "slider", &canvas->transform());
    auto* slider = rt->gameObject().AddComponent<Slider>();
    RectTransform* fill = CreateStretchedUiObject(scene, "fill", &rt->transform());
    RectTransform* handle = CreateUiObject(scene, "handle", &rt->transform());
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    slider->SetValue(0.25f);
    // The fill runs from the start of the track to the value, while both of the handle's anchors
    // sit on the value, so it moves without stretching.
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(fill->AnchorMin().x, 0.0f);
    EXPECT_FLOAT_EQ(handle->AnchorMin().x, 0.25f);
    EXPECT_FLOAT_EQ(handle->AnchorMax().x, 0.25f);
    // Changing the direction lays the fill out again at once. It now grows from the right edge,
    // from 1 - 0.25 = 0.75 to 1, and the value stays the same.
    slider->SetDirection(SliderDirection::RightToLeft);
    EXPECT_FLOAT_EQ(fill->AnchorMin().x, 0.75f);
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 1.0f);
}

TEST_F(UiTest, ToggleRaisesOnlyOnChangeAndDrivesItsCheckmark) {
    RectTransform* rt = CreateUiObject(scene, "haptics", &canvas->transform());
    auto* toggle = rt->gameObject().AddComponent<Toggle>();
    auto* check = CreateUiObject(scene, "check", &rt->transform())->gameObject().AddComponent<Image>();
    toggle->SetCheckmark(check);
    std::vector<bool> changes;
    toggle->OnValueChanged().Subscribe([&](bool on) { changes.push_back(on); });
    // A new toggle is on, so this is no change and raises nothing.
    toggle->SetIsOn(true);  // already on
    EXPECT_TRUE(changes.empty());
    toggle->SetIsOn(false);
    EXPECT_EQ(changes, std::vector<bool>{false});
    EXPECT_FALSE(check->Enabled());
    // Only the event is left out; the checkmark still follows the new state.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_TRUE(check->Enabled());
}

TEST_F(UiTest, TextDoesNotCatchThePointerByDefault) {
    // Built with no object or scene, so the checks see nothing but the defaults set by
    // construction.
    Text text;
    Image image;
    EXPECT_FALSE(text.RaycastTarget());
    EXPECT_TRUE(image.RaycastTarget());
}

// ---- The pointer ----

TEST_F(UiTest, ClickNeedsPressAndReleaseOverTheSameButton) {
    Vec2 c = CanvasCentre();
    Button* a = MakeButton("a", &canvas->transform(), Vec2(0, 200), Vec2(300, 100));
    Button* b = MakeButton("b", &canvas->transform(), Vec2(0, -200), Vec2(300, 100));
    int clicksA = 0, clicksB = 0;
    a->OnClick().Subscribe([&] { ++clicksA; });
    b->OnClick().Subscribe([&] { ++clicksB; });
    // The buttons cover 150 to 250 above the centre and the same span below it, so the centre
    // itself lies on neither. The press on nothing further down relies on that gap.
    Vec2 overA = Screen(c + Vec2(0, 200)), overB = Screen(c + Vec2(0, -200));

    Tap(*events, overA);
    EXPECT_EQ(clicksA, 1);
    events->PointerDown(overA);
    EXPECT_TRUE(a->IsPressed());
    // The release ends the press on a, though it lands on b. Neither clicks: a was not under the
    // release, and b never had the press.
    events->PointerUp(overB);  // slid off onto another button
    EXPECT_FALSE(a->IsPressed());
    events->PointerDown(Screen(c));  // nothing there
    events->PointerUp(overB);
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);
    // A press that wanders within the button and comes back still clicks.
    events->PointerDown(overA);
    // These offsets are added after Screen(), so they are pixels and not canvas units.
    events->PointerMove(overA + Vec2(100, 0));
    events->PointerUp(overA + Vec2(20, 10));
    EXPECT_EQ(clicksA, 2);
}

TEST_F(UiTest, LaterSiblingsAndHigherCanvasesAreOnTop) {
    Vec2 c = CanvasCentre();
    Button* under = MakeButton("under", &canvas->transform(), Vec2(0), Vec2(400));
    Button* over = MakeButton("over", &canvas->transform(), Vec2(0), Vec2(200));
    // A label above the top button does not steal its press.
    auto* label =
        CreateUiObject(scene, "label", &over->transform(), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(200))
            ->gameObject()
            .AddComponent<Text>();
    label->SetText("Play");
    int underClicks = 0, overClicks = 0, popupClicks = 0;
    under->OnClick().Subscribe([&] { ++underClicks; });
    over->OnClick().Subscribe([&] { ++overClicks; });
    Tap(*events, Screen(c));
    // The top button reaches 100 units from the centre and the lower one 200, so a point 150 to
    // the side is only on the lower one.
    Tap(*events, Screen(c + Vec2(150, 0)));  // only the big one reaches there
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(underClicks, 1);

    // A canvas created later but sorted lower stays underneath; a higher one goes on top.
    Canvas* low = CreateCanvas(scene, "Background", -1);
    // Large enough to lie under the tapped point and created last, so only the canvas's sort order
    // of -1 keeps it from taking the press.
    MakeButton("background", &low->transform(), Vec2(0), Vec2(4000));
    Tap(*events, Screen(c));
    EXPECT_EQ(overClicks, 2);
    Canvas* popup = CreateCanvas(scene, "Popup", 5);
    Button* popupButton = MakeButton("popup", &popup->transform(), Vec2(0), Vec2(100));
    popupButton->OnClick().Subscribe([&] { ++popupClicks; });
    Tap(*events, Screen(c));
    EXPECT_EQ(popupClicks, 1);
    EXPECT_EQ(overClicks, 2);

    // Disabled canvases and inactive objects are not hit.
    popup->SetEnabled(false);
    Tap(*events, Screen(c));
    EXPECT_EQ(overClicks, 3);
    over->gameObject().SetActive(false);
    Tap(*events, Screen(c));
    EXPECT_EQ(underClicks, 2);
    EXPECT_EQ(popupClicks, 1);
}

TEST_F(UiTest, NestedPageCanvasesHideTheirPageAndSortOnlyWhenAskedTo) {
    Vec2 c = CanvasCentre();
    RectTransform* pageRect = CreateStretchedUiObject(scene, "page", &canvas->transform());
    Canvas* page = pageRect->gameObject().AddComponent<Canvas>();
    Button* onPage = MakeButton("onPage", &pageRect->transform(), Vec2(0), Vec2(200));
    Canvas* overlay = CreateCanvas(scene, "Overlay", 1);
    Button* onOverlay = MakeButton("onOverlay", &overlay->transform(), Vec2(0), Vec2(200));
    EXPECT_FALSE(page->IsRootCanvas());
    EXPECT_EQ(page->RootCanvas(), canvas);
    // The nested canvas does not change the layout.
    ExpectRectNear(onPage->GetComponent<RectTransform>()->CanvasRect(), Rect{c.x - 100, c.y - 100, 200, 200});

    // Without its own sorting the page is ordered with its root canvas, below the overlay at 1,
    // although it is nested and has a Canvas of its own.
    EXPECT_EQ(events->Raycast(Screen(c)), onOverlay->GetComponent<Image>());
    page->SetOverrideSorting(true);
    page->SetSortOrder(2);  // now above the overlay
    EXPECT_EQ(events->Raycast(Screen(c)), onPage->GetComponent<Image>());
    // No loop step follows any of these switches, so each Raycast has to see the current state of
    // the canvases and not an older list.
    page->SetEnabled(false);  // a page switched off through its canvas
    EXPECT_EQ(events->Raycast(Screen(c)), onOverlay->GetComponent<Image>());
    page->SetEnabled(true);
    canvas->SetEnabled(false);  // hiding the root hides the nested, separately sorted page too
    // The overlay is a root of its own, so it stays up while the page goes with its root, despite
    // the page's override and higher order.
    EXPECT_EQ(events->Raycast(Screen(c)), onOverlay->GetComponent<Image>());
}

TEST_F(UiTest, ButtonUnderTransparentNonBlockingGroupIsNotHitAndTheOneBelowIs) {
    Vec2 c = CanvasCentre();
    Button* below = MakeButton("below", &canvas->transform(), Vec2(0), Vec2(600));
    RectTransform* page = CreateStretchedUiObject(scene, "page", &canvas->transform());
    auto* group = page->gameObject().AddComponent<CanvasGroup>();
    group->SetAlpha(0.0f);
    group->SetInteractable(false);
    // This flag is what lets the press reach the button below. With interactable off alone, the
    // page's button would still swallow it, as the next test shows.
    group->SetBlocksRaycasts(false);  // a hidden page
    Button* onPage = MakeButton("restart", &page->transform(), Vec2(0), Vec2(200));
    int belowClicks = 0, pageClicks = 0;
    below->OnClick().Subscribe([&] { ++belowClicks; });
    onPage->OnClick().Subscribe([&] { ++pageClicks; });

    Tap(*events, Screen(c));
    EXPECT_EQ(pageClicks, 0);
    EXPECT_EQ(belowClicks, 1);
    EXPECT_EQ(events->Raycast(Screen(c))->gameObject().Name(), "below");

    // Shown again, the page's button is on top and takes the press.
    group->SetAlpha(1.0f);
    group->SetInteractable(true);
    group->SetBlocksRaycasts(true);
    Tap(*events, Screen(c));
    EXPECT_EQ(pageClicks, 1);
    EXPECT_EQ(belowClicks, 1);
}

TEST_F(UiTest, NonInteractableGroupStopsClicksWithoutLettingThemThrough) {
    Vec2 c = CanvasCentre();
    Button* below = MakeButton("below", &canvas->transform(), Vec2(0), Vec2(600));
    RectTransform* page = CreateStretchedUiObject(scene, "page", &canvas->transform());
    auto* group = page->gameObject().AddComponent<CanvasGroup>();
    // An extra level between the group and the button, so the group's state has to be found
    // further up than the direct parent.
    RectTransform* panel = CreateStretchedUiObject(scene, "panel", &page->transform());
    Button* onPage = MakeButton("continue", &panel->transform(), Vec2(0), Vec2(200));
    int belowClicks = 0, pageClicks = 0;
    below->OnClick().Subscribe([&] { ++belowClicks; });
    onPage->OnClick().Subscribe([&] { ++pageClicks; });

    group->SetInteractable(false);  // still blocking: a page on its way out
    // The button's Image still catches the press, so it does not fall through to the larger button
    // below, but the button refuses the click. That is why both counts stay at 0 while the pointer
    // counts as over the UI.
    Tap(*events, Screen(c));
    EXPECT_FALSE(onPage->IsInteractable());
    EXPECT_EQ(pageClicks, 0);
    EXPECT_EQ(belowClicks, 0);
    EXPECT_TRUE(events->IsPointerOverUi(Screen(c)));

    // The button's own switch counts the same way.
    group->SetInteractable(true);
    onPage->SetInteractable(false);
    Tap(*events, Screen(c));
    EXPECT_EQ(pageClicks + belowClicks, 0);
    onPage->SetInteractable(true);
    Tap(*events, Screen(c));
    EXPECT_EQ(pageClicks, 1);

    // Interactable turned off between press and release: no click.
    events->PointerDown(Screen(c));
    // The press was accepted, so interactability has to be checked again at the release.
    group->SetInteractable(false);
    events->PointerUp(Screen(c));
    EXPECT_EQ(pageClicks, 1);
}

TEST_F(UiTest, MaskClipsWhatCatchesThePointer) {
    Vec2 c = CanvasCentre();
    RectTransform* viewport =
        CreateUiObject(scene, "viewport", &canvas->transform(), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(200));
    viewport->gameObject().AddComponent<RectMask>();
    Button* wide = MakeButton("wide", &viewport->transform(), Vec2(0), Vec2(600, 100));
    int clicks = 0;
    wide->OnClick().Subscribe([&] { ++clicks; });
    // The viewport reaches 100 units from the centre and the button 300, so 250 is on the button
    // but clipped and 90 is inside both. The viewport has no graphic of its own, so nothing
    // catches the pointer at 250.
    Tap(*events, Screen(c + Vec2(250, 0)));  // on the button, outside the viewport
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(events->IsPointerOverUi(Screen(c + Vec2(250, 0))));
    Tap(*events, Screen(c + Vec2(90, 0)));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, SliderFollowsThePressAndTheDrag) {
    Vec2 c = CanvasCentre();
    RectTransform* rt = CreateUiObject(scene, "slider", &canvas->transform(), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f),
                                       Vec2(0), Vec2(400, 40));
    rt->gameObject().AddComponent<Image>();
    auto* slider = rt->gameObject().AddComponent<Slider>();
    std::vector<float> changes;
    slider->OnValueChanged().Subscribe([&](float v) { changes.push_back(v); });

    // The track is 400 wide around the centre and starts at -200, so the press at -100 gives (-100
    // + 200) / 400 = 0.25 and the later one at 100 gives 0.75.
    events->PointerDown(Screen(c + Vec2(-100, 0)));  // a quarter along
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-4f);
    events->PointerMove(Screen(c + Vec2(-100, 0)) + Vec2(2, 0));  // moves at once, no threshold
    EXPECT_GT(slider->Value(), 0.25f);
    events->PointerMove(Screen(c + Vec2(100, 15)));
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-4f);
    // The pointer is far off the slider here, yet the drag still belongs to it. The raw result
    // (900 + 200) / 400 = 2.75 is clamped to 1.
    events->PointerMove(Screen(c + Vec2(900, 0)));  // past the end
    EXPECT_EQ(slider->Value(), 1.0f);
    events->PointerUp(Screen(c + Vec2(900, 0)));
    EXPECT_EQ(changes.size(), 4u);  // the press, then three moves that each changed it
    EXPECT_EQ(changes.back(), 1.0f);

    slider->SetInteractable(false);
    // This press is at the very start of the track and would set the value to 0 if the slider
    // accepted it.
    events->PointerDown(Screen(c + Vec2(-200, 0)));
    events->PointerUp(Screen(c + Vec2(-200, 0)));
    EXPECT_EQ(slider->Value(), 1.0f);
}

TEST_F(UiTest, ToggleFlipsOnClick) {
    Vec2 c = CanvasCentre();
    RectTransform* rt = CreateUiObject(scene, "toggle", &canvas->transform());
    rt->gameObject().AddComponent<Image>();
    auto* toggle = rt->gameObject().AddComponent<Toggle>();
    std::vector<bool> changes;
    toggle->OnValueChanged().Subscribe([&](bool on) { changes.push_back(on); });
    // The toggle starts on, so the first tap turns it off and the second on again. The taps count
    // on the default placement from CreateUiObject covering the canvas centre.
    Tap(*events, Screen(c));
    Tap(*events, Screen(c));
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(UiTest, FingersFromInputReachTheUiAndAskItWhetherTheyAreOverIt) {
    Vec2 c = CanvasCentre();
    Button* button = MakeButton("home", &canvas->transform(), Vec2(0), Vec2(200));
    // Input has to be attached to the loop before the step below, as the touches queued later are
    // delivered through it.
    Input::Install(loop);
    loop.Step();  // the event system is enabled and installs its query
    ASSERT_EQ(EventSystem::Current(), events);
    int clicks = 0;
    button->OnClick().Subscribe([&] { ++clicks; });
    EXPECT_TRUE(Input::IsOverUi(Screen(c)));
    EXPECT_FALSE(Input::IsOverUi(Screen(c + Vec2(300, 0))));

    bool startedOverUi = false;
    Input::OnFingerDown.Subscribe([&](const TouchFinger& f) { startedOverUi = f.startedOverUi; });
    // Queuing changes nothing by itself; the touch reaches the handlers and the button in the next
    // step. The release must carry the same finger number, 3, to end this press.
    Input::QueueTouchDown(3, Screen(c));
    loop.Step();
    EXPECT_TRUE(startedOverUi);
    EXPECT_TRUE(button->IsPressed());
    Input::QueueTouchUp(3, Screen(c));
    loop.Step();
    EXPECT_EQ(clicks, 1);

    // A finger dragged off the button before it lifts does not click.
    Input::QueueTouchDown(4, Screen(c));
    loop.Step();
    // 400 units to the side is well clear of the button, which reaches 100 from its centre. Move
    // and release go in separate steps so that the held state between them can be checked.
    Input::QueueTouchMove(4, Screen(c + Vec2(400, 0)));
    loop.Step();
    EXPECT_TRUE(button->IsPressed());  // still held; only the release decides
    Input::QueueTouchUp(4, Screen(c + Vec2(400, 0)));
    loop.Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());

    // Without an enabled event system nothing is over UI.
    events->SetEnabled(false);
    EXPECT_EQ(EventSystem::Current(), nullptr);
    EXPECT_FALSE(Input::IsOverUi(Screen(c)));
}

}  // namespace
