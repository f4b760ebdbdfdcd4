// The pages of the interface on every screen shape a player brings: phones (9:16 and 9:19.5), a
// 3:4 tablet and 16:9 desktop windows: play, settings, level cleared and the home screen's level
// list. Each page is reached by real clicks and taps and checked
// from its element rectangles and its picture: every element inside the window, no two buttons
// or texts on top of each other, every touch target at least 44 points, every button drawn and
// not covered, and on the play screen the board and the row fully in view and clear of
// the bars. Escape closes the settings pop-up.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>

#include <SDL2/SDL.h>

#include "app/GameUiBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "framework/data/GridLevelPartData.h"
#include "framework/data/LevelData.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/grid/GridCell.h"
#include "framework/level/GameManager.h"
#include "framework/level/LevelLoader.h"
#include "framework/level/assets/AssetDatabase.h"
#include "framework/ui/CallbackButtons.h"
#include "framework/ui/HardLevelAnnouncerUI.h"
#include "framework/ui/ParametersPopUp.h"
#include "framework/ui/UIPageFade.h"
#include "framework/ui/UIPageSelector.h"
#include "framework/ui/UIPageSlide.h"
#include "game/PipeObstacle.h"
#include "game/StackBoardFraming.h"
#include "game/StackGridManager.h"
#include "window/support/GameWindowTest.h"
#include "window/support/Pixels.h"

using namespace engine;
using namespace gamewindow;

namespace {

constexpr float kTouchPoints = 44.0f;
constexpr float kReadableContrast = 4.5f;

struct Shape {
    const char* name;
    Int2 size;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

bool Intersect(const Rect& a, const Rect& b, float slack = 1.0f) {
    return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
           b.y + slack < a.y + a.height;
}

bool IsUnder(const GameObject& o, const GameObject& root) {
    for (const Transform* t = &o.transform(); t; t = t->Parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

class ScreenShapesTest : public GameWindowTest, public ::testing::WithParamInterface<Shape> {
protected:
    const _LMR::GameUi& Ui() { return *window->Game().Interface(); }
    bool UntilPageShown(const _LMR::UIPage* page) {
        return window->FramesUntil([&] { return page->IsVisible() && !page->IsShowing(); }, 1200) && window->Frames(30);
    }
    void ClickButton(const Component& c) { window->Click(*c.GetComponent<RectTransform>()); }

    // The visible graphics under the given roots (and the money counter, on every page).
    std::vector<UiDrawItem> ShownItems(const std::vector<const GameObject*>& roots) {
        UiDrawList list;
        list.Build(window->Game().GetScene());
        const GameObject* money = window->Game().GetScene().Find("MoneyCounter");
        std::vector<UiDrawItem> shown;
        for (const UiDrawItem& item : list.Items()) {
            if (item.alpha < 0.05f) continue;
            const GameObject& o = item.graphic->gameObject();
            bool under = money && IsUnder(o, *money);
            for (const GameObject* root : roots) under = under || IsUnder(o, *root);
            if (under) shown.push_back(item);
        }
        return shown;
    }

    static bool FullScreen(const Rect& r, const RgbaImage& image) {
        return r.width >= static_cast<float>(image.width) - 1.0f && r.height >= static_cast<float>(image.height) - 1.0f;
    }

    // The checks every page gets. `board`: the board and the row must show, clear of the bars.
    void CheckPage(const std::string& page, const std::vector<const GameObject*>& roots, bool board) {
        SCOPED_TRACE(page);
        const Shape& shape = GetParam();
        const RgbaImage image = window->Picture(std::string("shape_") + shape.name + "_" + page);
        ASSERT_EQ(image.width, shape.size.x);
        const Rect screen{0.0f, 0.0f, static_cast<float>(image.width), static_cast<float>(image.height)};
        const std::vector<UiDrawItem> items = ShownItems(roots);
        ASSERT_FALSE(items.empty());

        std::vector<std::pair<const Selectable*, Rect>> targets;
        std::vector<std::pair<const GameObject*, Rect>> texts;
        float lowestContrast = 21.0f;
        for (const UiDrawItem& item : items) {
            Rect r = item.screenRect;
            const GameObject& o = item.graphic->gameObject();
            if (item.clipped) {
                // Only what the mask lets through shows; a card scrolled out of the list is not on screen.
                if (!Intersect(r, item.clipRect, 0.0f)) continue;
                const float x0 = std::max(r.x, item.clipRect.x), y0 = std::max(r.y, item.clipRect.y);
                const float x1 = std::min(r.x + r.width, item.clipRect.x + item.clipRect.width);
                const float y1 = std::min(r.y + r.height, item.clipRect.y + item.clipRect.height);
                r = Rect{x0, y0, x1 - x0, y1 - y0};
            }
            if (FullScreen(r, image)) continue;
            EXPECT_TRUE(r.x >= -1.0f && r.y >= -1.0f && r.x + r.width <= screen.width + 1.0f &&
                        r.y + r.height <= screen.height + 1.0f)
                << o.Name() << " leaves the window: " << r.x << "," << r.y << " " << r.width << "x" << r.height;
            if (const auto* selectable = o.GetComponent<Selectable>();
                selectable && item.graphic->RaycastTarget() && !item.clipped) {
                EXPECT_GE(std::min(r.width, r.height), kTouchPoints) << o.Name() << " is too small to touch";
                targets.emplace_back(selectable, r);
            }
            if (dynamic_cast<const Text*>(item.graphic) && !static_cast<const Text*>(item.graphic)->GetText().empty()) {
                if (r.width >= 1.0f && r.height >= 1.0f)
                    texts.emplace_back(&o, r);  // a text scaled to nothing covers nothing
                // Readable: the glyphs stand out from what is drawn around them by 4.5 : 1.
                const Color colour = item.graphic->GetColor();
                if (item.alpha > 0.95f && colour.a > 0.95f && r.width >= 2.0f && r.height >= 2.0f) {  // not scaled away
                    const DrawnText drawn = MeasureText(image, r, colour);
                    EXPECT_GE(drawn.ratio, kReadableContrast)
                        << "text " << o.Name() << " (\"" << static_cast<const Text*>(item.graphic)->GetText()
                        << "\"): " << drawn.glyphPixels << " glyph pixels on " << drawn.background.r << ","
                        << drawn.background.g << "," << drawn.background.b << " rect " << r.x << "," << r.y << " "
                        << r.width << "x" << r.height << " colour " << colour.r << "," << colour.g << "," << colour.b;
                    lowestContrast = std::min(lowestContrast, drawn.ratio);
                }
            }
        }
        RecordProperty(page + "_lowest_text_contrast", std::to_string(lowestContrast));
        for (size_t i = 0; i < targets.size(); ++i)
            for (size_t j = i + 1; j < targets.size(); ++j)
                if (targets[i].first != targets[j].first) {
                    EXPECT_FALSE(Intersect(targets[i].second, targets[j].second))
                        << targets[i].first->gameObject().Name() << " overlaps "
                        << targets[j].first->gameObject().Name();
                }
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = i + 1; j < texts.size(); ++j)
                if (!IsUnder(*texts[i].first, *texts[j].first) && !IsUnder(*texts[j].first, *texts[i].first)) {
                    EXPECT_FALSE(Intersect(texts[i].second, texts[j].second))
                        << "text " << texts[i].first->Name() << " overlaps " << texts[j].first->Name();
                }
        // Every button is drawn where it is: its own colour fills a good part of it.
        for (const auto& [selectable, r] : targets)
            if (const auto* picture = selectable->GetComponent<Image>(); picture && picture->GetColor().a > 0.9f) {
                EXPECT_GT(ShareOfPixels(image, r, Near(picture->GetColor(), 0.16f), 0.1f), 0.3f)
                    << selectable->gameObject().Name() << " is not drawn or is covered";
            }

        if (!board) return;
        // The board and the row: every corner at the ground and at figure height on screen, and no
        // element of the page over them.
        const StackBoardFraming* framing = window->Game().GetScene().FindComponent<StackBoardFraming>();
        ASSERT_NE(framing, nullptr);
        float x0 = screen.width, y0 = screen.height, x1 = 0.0f, y1 = 0.0f;
        for (float y : {0.0f, framing->settings.figureHeight})
            for (float x : {framing->BoundsMin().x, framing->BoundsMax().x})
                for (float z : {framing->BoundsMin().z, framing->BoundsMax().z}) {
                    const Vec2 p = window->ScreenPointOf(Vec3(x, y, z));
                    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
                }
        const Rect boardRect{x0, y0, x1 - x0, y1 - y0};
        EXPECT_TRUE(x0 >= 0.0f && y0 >= 0.0f && x1 <= screen.width && y1 <= screen.height)
            << "the board and the row leave the window";
        const GameObject* announcer = &Ui().hardLevelAnnouncer->gameObject();  // a moment's banner over the board
        for (const UiDrawItem& item : items)
            if ((item.graphic->RaycastTarget() || item.alpha > 0.5f) &&
                !IsUnder(item.graphic->gameObject(), *announcer))
                if (!FullScreen(item.screenRect, image)) {
                    EXPECT_FALSE(Intersect(item.screenRect, boardRect, 2.0f))
                        << item.graphic->gameObject().Name() << " covers the board";
                }
    }
};

TEST_P(ScreenShapesTest, EveryPageFitsTheWindowAndKeepsTheBoardInView) {
    app::Options options = DefaultOptions();
    options.size = GetParam().size;
    OPEN_GAME_OR_RETURN(options);
    const _LMR::GameUi& ui = Ui();

    ASSERT_TRUE(UntilPageShown(ui.inGamePage));
    ASSERT_TRUE(window->UntilIdle());
    CheckPage("play", {&ui.inGamePage->gameObject()}, true);

    ClickButton(*ui.settingsButton);
    ASSERT_TRUE(window->Frames(20));
    ASSERT_TRUE(ui.settingsPopUp->IsOpen());
    CheckPage("settings", {&ui.settingsPopUp->gameObject()}, false);
    window->Press(SDLK_ESCAPE);
    ASSERT_TRUE(window->Frames(3));
    EXPECT_FALSE(ui.settingsPopUp->IsOpen()) << "Escape closes the settings";

    ASSERT_TRUE(window->TapCells(SolutionOf("Level1")));
    ASSERT_TRUE(UntilPageShown(ui.endWinPage));
    CheckPage("cleared", {&ui.endWinPage->gameObject()}, false);

    ClickButton(*ui.endWinHomeButton);
    ASSERT_TRUE(UntilPageShown(ui.homePage));
    std::vector<_LMR::UIPageSelector*> tabs;
    window->Game().GetScene().FindComponents(tabs);
    ASSERT_EQ(tabs.size(), 3u);  // Levels, Play, Rules
    const GameObject* bar = tabs[0]->transform().Parent() ? &tabs[0]->transform().Parent()->gameObject() : nullptr;
    ASSERT_NE(bar, nullptr);
    CheckPage("home_play", {&tabs[1]->CorrespondingPage()->gameObject(), bar}, true);
    ClickButton(*tabs[0]);
    ASSERT_TRUE(UntilPageShown(tabs[0]->CorrespondingPage()));
    CheckPage("home_levels", {&tabs[0]->CorrespondingPage()->gameObject(), bar}, false);
    ClickButton(*tabs[2]);
    ASSERT_TRUE(UntilPageShown(tabs[2]->CorrespondingPage()));
    ASSERT_TRUE(window->Frames(60));  // the walk-through's first card fades in
    CheckPage("home_rules", {&tabs[2]->CorrespondingPage()->gameObject(), bar}, false);
    EXPECT_EQ(Errors(), "");
}

// Every shipped level fills the screen: the board and the slot row together span at least 80% of
// a phone's width (portrait), on every part of every level, played one after another in one
// window. Wider screens are held by their height; their share is recorded. The board and the row
// stay inside the window and clear of the bars on every level, not only the first.
struct Framing {
    float fraction = 0.0f;
    bool inside = false;
};

class LevelFramingTest : public ScreenShapesTest {
protected:
    // The board's cells and the dock, as the camera shows them now.
    Framing Measure() {
        const Shape& shape = GetParam();
        StackGridManager* grid = window->Game().Grid();
        const GameObject* dock = window->Game().GetScene().Find("Dock");
        if (!grid || !dock || grid->Width() <= 0) return {};
        const _LMR::GridCell* first = grid->GetCell(0, 0);
        const _LMR::GridCell* last = grid->GetCell(grid->Width() - 1, grid->Height() - 1);
        if (!first || !last) return {};
        const float half = static_cast<float>(grid->GridCellSize()) * 0.5f;
        const Vec3 lo = first->transform().Position() - Vec3(half, 0.0f, half);
        const Vec3 hi = last->transform().Position() + Vec3(half, 0.0f, half);
        const Vec3 dockCentre = dock->transform().Position(), dockHalf = dock->transform().LossyScale() * 0.5f;
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        auto add = [&](Vec3 world) {
            const Vec2 p = window->ScreenPointOf(world);
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        };
        for (float x : {lo.x, hi.x})
            for (float z : {lo.z, hi.z}) add({x, 0.0f, z});
        for (float x : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f}) add(dockCentre + Vec3(x * dockHalf.x, dockHalf.y, z * dockHalf.z));
        const float w = static_cast<float>(shape.size.x), h = static_cast<float>(shape.size.y);
        return {(x1 - x0) / w, x0 >= 0.0f && x1 <= w && y0 >= 0.0f && y1 <= h};
    }
};

TEST_P(LevelFramingTest, TheBoardAndTheRowSpanMostOfAPhonesWidthOnEveryLevel) {
    const Shape& shape = GetParam();
    const bool phone = shape.size.y >= shape.size.x * 16 / 9;
    app::Options options = DefaultOptions();
    options.size = shape.size;
    OPEN_GAME_OR_RETURN(options);
    ASSERT_TRUE(UntilPageShown(Ui().inGamePage));

    // Every main level at its place, the first endless one after them, and the proven pool levels.
    std::vector<std::pair<std::string, const _LMR::LevelData*>> levels;
    const auto& assets = window->Game().Assets();
    for (const char* name : {"main", "pool"})
        if (const _LMR::LevelDataContainer* container = assets.FindContainer(name))
            for (int i = 0; i < container->Count(); ++i) levels.emplace_back(name, container->GetLevelData(i));
    ASSERT_GT(levels.size(), 60u);
    levels.emplace_back("endless", nullptr);

    float smallest = 1.0f;
    std::string smallestAt;
    StackBoardFraming* framing = window->Game().GetScene().FindComponent<StackBoardFraming>();
    ASSERT_NE(framing, nullptr);
    int index = 0;
    for (const auto& [container, level] : levels) {
        if (level && container == std::string("main")) window->Game().Loader()->LoadLevel(index++);
        else if (level) window->Game().Loader()->LoadLevel(level);
        else window->Game().Loader()->LoadLevel(window->Game().MainLevelCount());
        ASSERT_TRUE(window->Frames(3));  // the bars settle (the part dots, a lesson) and the camera refits
        const _LMR::LevelData* loaded = window->Game().Loader()->CurrentLevelData();
        ASSERT_NE(loaded, nullptr);
        const auto parts = loaded->LevelParts();
        for (size_t part = 0; part < parts.size(); ++part) {
            const auto* grid = dynamic_cast<const _LMR::GridLevelPartData*>(parts[part]);
            ASSERT_NE(grid, nullptr);
            if (part > 0) {
                // A later part's board, framed under the same bars as the level's first.
                framing->LayOut(grid->Width(), grid->Height());
                ASSERT_TRUE(window->Frames(1));
            }
            const Framing now = Measure();
            const std::string where = loaded->Name() + " part " + std::to_string(part) + " (" +
                                      std::to_string(grid->Width()) + "x" + std::to_string(grid->Height()) + ")";
            EXPECT_TRUE(now.inside) << where << ": the board or the row leaves the window";
            if (phone) {
                EXPECT_GE(now.fraction, 0.8f) << where << " spans only " << now.fraction << " of the width";
            }
            if (now.fraction < smallest) smallest = now.fraction, smallestAt = where;
        }
    }
    RecordProperty("smallest_width_fraction", std::to_string(smallest));
    RecordProperty("smallest_width_fraction_at", smallestAt);
    std::cout << shape.name << ": the board and the row span at least " << smallest << " of the width (" << smallestAt
              << ")\n";
    EXPECT_EQ(Errors(), "");
}

// A pipe's counter of groups left reads at a glance: on the pipe's own top, inside its picture
// (never over the figure behind), 4.5 : 1 against what is drawn around it.
class PipeCounterTest : public GameWindowTest {};

TEST_F(PipeCounterTest, TheCounterLiesOnThePipeAndReadsAgainstIt) {
    app::Options options = DefaultOptions();
    options.level = 18;  // Main19: the first level with pipes
    OPEN_GAME_OR_RETURN(options);
    ASSERT_TRUE(window->UntilIdle());
    ASSERT_TRUE(window->Frames(30));
    std::vector<PipeObstacle*> pipes;
    window->Game().GetScene().FindComponents(pipes);
    ASSERT_FALSE(pipes.empty());
    const RgbaImage image = window->Picture("pipe_counter");
    for (PipeObstacle* pipe : pipes) {
        const WorldText* counter = pipe->Text();
        ASSERT_NE(counter, nullptr);
        ASSERT_FALSE(counter->GetText().empty());
        // The pipe's top on screen: its cap's rim, seen from the camera.
        Transform* model = pipe->transform().Find("Model");
        ASSERT_NE(model, nullptr);
        Transform* cap = model->Find("Cap");
        ASSERT_NE(cap, nullptr);
        const Vec3 centre = cap->Position();
        const float radius = cap->LossyScale().x * 0.5f;
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int i = 0; i < 16; ++i) {
            const float angle = static_cast<float>(i) * 3.14159265f / 8.0f;
            const Vec2 p =
                window->ScreenPointOf(centre + Vec3(std::cos(angle) * radius, 0.0f, std::sin(angle) * radius));
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        const Rect top{x0, y0, x1 - x0, y1 - y0};
        SCOPED_TRACE(pipe->gameObject().Name() + " showing " + counter->GetText());
        // It lies on the top, and its letters fit inside the top's rim: the one or two digits of
        // a counter are at most 1.2 letter heights wide.
        EXPECT_NEAR(counter->transform().Position().y, centre.y, 0.05f) << "the counter lies on the pipe's top";
        EXPECT_LT(glm::length(
                      Vec2(counter->transform().Position().x - centre.x, counter->transform().Position().z - centre.z)),
                  0.01f);
        EXPECT_LT(counter->Size() * 1.2f * 0.5f * counter->transform().LossyScale().x, radius)
            << "the counter is wider than the pipe's top";
        const DrawnText drawn = MeasureText(image, top, counter->GetColor());
        EXPECT_GE(drawn.glyphPixels, 20) << "the counter is drawn";
        EXPECT_GE(drawn.ratio, kReadableContrast)
            << "on " << drawn.background.r << "," << drawn.background.g << "," << drawn.background.b;
        RecordProperty("pipe_counter_contrast", std::to_string(drawn.ratio));
    }
}

const auto kShapes = ::testing::Values(Shape{"phone_540x960", {540, 960}}, Shape{"tall_phone_540x1170", {540, 1170}},
                                       Shape{"tablet_768x1024", {768, 1024}}, Shape{"desktop_1280x720", {1280, 720}},
                                       Shape{"desktop_1920x1080", {1920, 1080}});
std::string ShapeName(const ::testing::TestParamInfo<Shape>& info) { return info.param.name; }
INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapesTest, kShapes, ShapeName);
INSTANTIATE_TEST_SUITE_P(Shapes, LevelFramingTest, kShapes, ShapeName);

}  // namespace
