// The pointer's list of the interface (UiDrawList::BuildForRaycasts) against the full draw list:
// it must hold exactly the full list's items that catch the pointer, in the same order, however
// the canvases, pages, groups, masks and switched-off objects are arranged.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiObjects.h"

using namespace engine;

namespace {

class UiDrawListTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override { ResetProcessState(); }

    // The items of a full build that catch the pointer.
    static std::vector<UiDrawItem> CatchingItemsOfFullBuild(const Scene& scene) {
        UiDrawList full;
        full.Build(scene);
        std::vector<UiDrawItem> catching;
        for (const UiDrawItem& item : full.Items())
            if (item.graphic->RaycastTarget() && item.blocksRaycasts) catching.push_back(item);
        return catching;
    }

    // Compares the two lists item by item, and what a finger finds on a grid over the screen;
    // returns how many items the full list has beyond those that catch the pointer.
    static size_t ExpectSameAsFullBuild(const Scene& scene, const std::string& what) {
        SCOPED_TRACE(what);
        const std::vector<UiDrawItem> expected = CatchingItemsOfFullBuild(scene);
        UiDrawList fast;
        fast.BuildForRaycasts(scene);
        EXPECT_EQ(fast.Items().size(), expected.size());
        if (fast.Items().size() != expected.size()) return 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            const UiDrawItem& a = fast.Items()[i];
            const UiDrawItem& b = expected[i];
            EXPECT_EQ(a.graphic, b.graphic) << "item " << i;
            EXPECT_EQ(a.canvas, b.canvas) << "item " << i;
            EXPECT_EQ(a.clipped, b.clipped) << "item " << i;
            EXPECT_EQ(a.alpha, b.alpha) << "item " << i;
            EXPECT_EQ(a.screenRect.x, b.screenRect.x) << "item " << i;
            EXPECT_EQ(a.screenRect.y, b.screenRect.y) << "item " << i;
            EXPECT_EQ(a.screenRect.width, b.screenRect.width) << "item " << i;
            EXPECT_EQ(a.screenRect.height, b.screenRect.height) << "item " << i;
            if (a.clipped && b.clipped) {
                EXPECT_EQ(a.clipRect.x, b.clipRect.x) << "item " << i;
                EXPECT_EQ(a.clipRect.width, b.clipRect.width) << "item " << i;
            }
        }
        UiDrawList full;
        full.Build(scene);
        const Vec2 screen = Canvas::ScreenSize();
        for (float x = 5.0f; x < screen.x; x += 37.0f)
            for (float y = 5.0f; y < screen.y; y += 41.0f) {
                const UiDrawItem* f = fast.Raycast(Vec2(x, y));
                const UiDrawItem* g = full.Raycast(Vec2(x, y));
                EXPECT_EQ(f ? f->graphic : nullptr, g ? g->graphic : nullptr) << "at " << x << ", " << y;
            }
        // The walk down the tree agrees with each object's own way up to its canvas and screen.
        for (const UiDrawItem& item : full.Items()) {
            GameObject& o = item.graphic->gameObject();
            const Canvas* nearest = o.GetComponentInParent<Canvas>();
            EXPECT_EQ(item.canvas, nearest ? nearest->SortingCanvas() : nullptr) << o.Name();
            const Rect r = o.GetComponent<RectTransform>()->ScreenRect();
            EXPECT_NEAR(item.screenRect.x, r.x, 1e-3f) << o.Name();
            EXPECT_NEAR(item.screenRect.y, r.y, 1e-3f) << o.Name();
            EXPECT_NEAR(item.screenRect.width, r.width, 1e-3f) << o.Name();
            EXPECT_NEAR(item.screenRect.height, r.height, 1e-3f) << o.Name();
        }
        return full.Items().size() - expected.size();
    }

    // A group above lets the pointer through: the object catches it only thanks to a group that
    // ignores its parents.
    static bool UnderNonBlockingGroup(const GameObject& object) {
        for (const Transform* t = &object.transform(); t; t = t->Parent()) {
            const auto* group = t->gameObject().GetComponent<CanvasGroup>();
            if (group && group->Enabled() && !group->BlocksRaycasts()) return true;
        }
        return false;
    }

    Image* AddCatchingImage(RectTransform& rect) { return AddImage(rect, Color{1, 1, 1, 1}, nullptr, true); }

    Scene scene;
};

// A hidden page (alpha 0, lets the pointer through) with a panel below it whose group ignores
// its parents: the panel's button catches the pointer all the same.
TEST_F(UiDrawListTest, GroupIgnoringItsParentsUnderAHiddenPageStillCatchesThePointer) {
    Canvas* canvas = CreateCanvas(scene, "Canvas");
    RectTransform* page = CreateStretchedUiObject(scene, "page", &canvas->transform());
    auto* hidden = page->gameObject().AddComponent<CanvasGroup>();
    hidden->SetAlpha(0.0f);
    hidden->SetBlocksRaycasts(false);
    AddCatchingImage(*page);
    RectTransform* panel = CreateUiObject(scene, "panel", &page->transform(), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f),
                                          Vec2(0.0f), Vec2(300.0f));
    auto* own = panel->gameObject().AddComponent<CanvasGroup>();
    Image* button = AddCatchingImage(*CreateStretchedUiObject(scene, "button", &panel->transform()));
    const Vec2 centre = Canvas::ScreenSize() * 0.5f;

    UiDrawList list;
    list.BuildForRaycasts(scene);
    EXPECT_TRUE(list.Items().empty());  // the whole page lets the pointer through
    ExpectSameAsFullBuild(scene, "hidden page");

    own->SetIgnoreParentGroups(true);
    list.BuildForRaycasts(scene);
    ASSERT_NE(list.Raycast(centre), nullptr);
    EXPECT_EQ(list.Raycast(centre)->graphic, button);
    ExpectSameAsFullBuild(scene, "panel ignores the page");

    // Switched off again, and then gone: the page hides the panel once more.
    own->SetIgnoreParentGroups(false);
    ExpectSameAsFullBuild(scene, "panel follows the page again");
    own->SetIgnoreParentGroups(true);
    scene.Destroy(own);
    scene.RunDestruction();
    ExpectSameAsFullBuild(scene, "panel's group destroyed");
    EXPECT_FALSE(CanvasGroup::AnyIgnoresParentGroups());
}

// The event system finds on its own list what a full build finds.
TEST_F(UiDrawListTest, EventSystemRaycastsSkipAPageThatLetsThePointerThrough) {
    Canvas* canvas = CreateCanvas(scene, "Canvas");
    auto* events = scene.CreateObject("EventSystem")->AddComponent<EventSystem>();
    Image* below = AddCatchingImage(*CreateStretchedUiObject(scene, "below", &canvas->transform()));
    RectTransform* page = CreateStretchedUiObject(scene, "page", &canvas->transform());
    auto* group = page->gameObject().AddComponent<CanvasGroup>();
    Image* onPage = AddCatchingImage(*page);
    AddCatchingImage(*CreateStretchedUiObject(scene, "onPageToo", &page->transform()));
    const Vec2 centre = Canvas::ScreenSize() * 0.5f;
    EXPECT_NE(events->Raycast(centre), onPage);  // its child is on top
    EXPECT_EQ(events->DrawList().Items().size(), 3u);
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(events->Raycast(centre), below);
    EXPECT_EQ(events->DrawList().Items().size(), 1u);
}

// Random trees: sorting canvases and nested page canvases, groups of every kind (some ignoring
// their parents, some disabled), masks, inactive objects, disabled and non-catching graphics.
class RandomTree {
public:
    RandomTree(Scene& scene, uint32_t seed, bool allowIgnoringGroups)
        : _scene(scene), _random(seed), _allowIgnoring(allowIgnoringGroups) {}

    void Build() {
        const int canvases = 1 + Pick(3);
        for (int i = 0; i < canvases; ++i) {
            Canvas* canvas = CreateCanvas(_scene, "Canvas" + std::to_string(i), Pick(5) - 2);
            // Some canvases sit under a plain object, as a scene's interface root may.
            if (Chance(1, 3)) canvas->transform().SetParent(&_scene.CreateObject("Holder")->transform(), false);
            if (Chance(1, 6)) canvas->SetEnabled(false);
            Grow(canvas->transform(), 0);
        }
    }

private:
    int Pick(int n) { return static_cast<int>(_random() % static_cast<uint32_t>(n)); }
    bool Chance(int in, int of) { return Pick(of) < in; }
    float Between(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Pick(1001)) / 1000.0f; }

    void Grow(Transform& parent, int depth) {
        const int children = depth == 0 ? 2 + Pick(3) : Pick(4);
        for (int i = 0; depth < 5 && i < children; ++i) {
            const Vec2 min(Between(0.0f, 0.6f), Between(0.0f, 0.6f));
            const Vec2 max = min + Vec2(Between(0.0f, 0.4f), Between(0.0f, 0.4f));
            RectTransform* rt = CreateUiObject(_scene, "o" + std::to_string(_count++), &parent, min, max, Vec2(0.5f),
                                               Vec2(Between(-80.0f, 80.0f), Between(-80.0f, 80.0f)),
                                               Vec2(Between(0.0f, 300.0f), Between(0.0f, 300.0f)));
            GameObject& o = rt->gameObject();
            if (Chance(2, 3)) {
                Image* image = AddImage(*rt, Color{1, 1, 1, Between(0.0f, 1.0f)}, nullptr, Chance(4, 5));
                if (Chance(1, 8)) image->SetEnabled(false);
            }
            if (Chance(1, 3)) {
                auto* group = o.AddComponent<CanvasGroup>();
                group->SetAlpha(Chance(1, 2) ? 0.0f : Between(0.0f, 1.0f));
                group->SetBlocksRaycasts(Chance(1, 2));
                group->SetInteractable(Chance(1, 2));
                if (_allowIgnoring && Chance(1, 3)) group->SetIgnoreParentGroups(true);
                if (Chance(1, 6)) group->SetEnabled(false);
            }
            if (Chance(1, 6)) o.AddComponent<RectMask>();
            if (Chance(1, 7)) {
                auto* page = o.AddComponent<Canvas>();
                if (Chance(1, 2)) {
                    page->SetOverrideSorting(true);
                    page->SetSortOrder(Pick(5) - 2);
                }
                if (Chance(1, 5)) page->SetEnabled(false);
            }
            if (Chance(1, 10)) o.SetActive(false);
            Grow(rt->transform(), depth + 1);
        }
    }

    Scene& _scene;
    std::mt19937 _random;
    bool _allowIgnoring;
    int _count = 0;
};

TEST_F(UiDrawListTest, RandomTreesGiveTheFullListsCatchingItems) {
    size_t passedOver = 0, caught = 0, reopened = 0;
    for (bool ignoring : {false, true})
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            ResetProcessState();
            Scene trees;
            RandomTree(trees, seed, ignoring).Build();
            passedOver += ExpectSameAsFullBuild(
                trees, "seed " + std::to_string(seed) + (ignoring ? " with groups ignoring parents" : ""));
            for (const UiDrawItem& item : CatchingItemsOfFullBuild(trees)) {
                ++caught;
                if (UnderNonBlockingGroup(item.graphic->gameObject())) ++reopened;
            }
        }
    // The trees are varied enough to have both kinds of item.
    EXPECT_GT(passedOver, 100u);
    EXPECT_GT(caught, 100u);
    EXPECT_GT(reopened, 5u);
}

}  // namespace
