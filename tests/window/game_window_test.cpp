// The game's board in the real window: the tiles and the slot row are drawn where the game camera
// says they are, on the phone shapes we ship for, every character shows its type's colour, and a
// blocked stack is drawn unlike a ready one.
#include <algorithm>
#include <map>
#include <vector>

#include "app/GameUiBuilder.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ColorLab.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "framework/data/EntityType.h"
#include "framework/ui/LevelNumberUI.h"
#include "game/CharacterVisual.h"
#include "game/StackCharacter.h"
#include "game/StackGridCell.h"
#include "game/StackGridManager.h"
#include "game/StackManager.h"
#include "game/TutoFinger.h"
#include "window/support/GameWindowTest.h"
#include "window/support/Pixels.h"

using namespace engine;
using namespace gamewindow;

namespace {

class GameBoardWindowTest : public GameWindowTest {
protected:
    StackGridManager& Grid() { return *window->Game().Grid(); }

    Vec3 CellCentre(Int2 cell) {
        _LMR::GridCell* gridCell = nullptr;
        EXPECT_TRUE(Grid().TryGetCell(cell, gridCell));
        return gridCell ? gridCell->transform().Position() : Vec3(0.0f);
    }
    Color TileColour() {
        _LMR::GridCell* gridCell = nullptr;
        Grid().TryGetCell({0, 0}, gridCell);
        return gridCell && gridCell->renderer ? gridCell->renderer->GetColor() : Color::White();
    }
    Color GroundColour() { return window->Game().GetScene().Find("Ground")->GetComponent<MeshRenderer>()->GetColor(); }

    // The figure a character shows now (ready or blocked look) and a point on its body's front,
    // below its eyes (the emblem is on its head).
    static MeshRenderer* ShownFigure(StackCharacter& c) { return c.Visual()->ShownFigure(c.IsReady()); }
    // Level 1's tutorial hand points at its front figure and covers part of it from above.
    // Every hand: the part's tutorial hand and the hint hand (hidden until a hint).
    void HideTutorialHand() {
        std::vector<TutoFinger*> hands;
        window->Game().GetScene().FindComponents(hands);
        for (TutoFinger* hand : hands) hand->gameObject().SetActive(false);
    }
    static Vec3 BodyPoint(StackCharacter& c) {
        // On the body's surface, low on its front (mesh space: front -z), under the head however
        // steeply the camera looks down.
        return ShownFigure(c)->MeshToWorldPoint(Vec3(0.0f, 0.25f, -0.4f));
    }
};

// The board and the slot row, framed whole on a 9:16 and a 9:19.5 phone screen.
struct ScreenCase {
    const char* name;
    Int2 size;
    int level;  // global index
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class GameBoardFramingTest : public GameBoardWindowTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(GameBoardFramingTest, TilesAndSlotsAreWhereTheCameraSaysOnScreenAndUnderTheBar) {
    const ScreenCase& screen = GetParam();
    app::Options options = DefaultOptions();
    options.size = screen.size;
    options.level = screen.level;
    OPEN_GAME_OR_RETURN(options);
    ASSERT_TRUE(window->Frames(20));
    const RgbaImage image = window->Picture(std::string("board_") + screen.name);
    ASSERT_EQ(image.width, screen.size.x);  // Xvfb has no high-DPI scaling
    ASSERT_EQ(image.height, screen.size.y);

    const Color tile = TileColour(), ground = GroundColour();
    const int w = Grid().Width(), h = Grid().Height();
    const Rect bar = window->Game().Interface()->levelNumber->GetComponent<RectTransform>()->ScreenRect();

    // The front corners of the front row's tiles: nothing stands in front of them.
    for (int x = 0; x < w; ++x) {
        if (!window->TopCharacterAt({x, 0})) continue;
        const Vec3 centre = CellCentre({x, 0});
        for (float side : {-0.36f, 0.36f}) {
            const Vec2 at = window->ScreenPointOf(centre + Vec3(side, 0.005f, -0.4f));
            EXPECT_TRUE(IsNearerChroma(GameWindow::PixelAt(image, at), tile, ground))
                << screen.name << ": no tile at the front of cell " << x << ",0 (screen " << at.x << ", " << at.y
                << ")";
        }
    }
    // Every corner of the board, with a figure's height on it, is on screen and below the bar.
    const Vec3 nearLeft = CellCentre({0, 0}) + Vec3(-0.5f, 0.0f, -0.5f);
    const Vec3 farRight = CellCentre({w - 1, h - 1}) + Vec3(0.5f, 1.2f, 0.5f);
    for (float x : {nearLeft.x, farRight.x})
        for (float z : {nearLeft.z, farRight.z})
            for (float y : {0.0f, 1.2f}) {
                const Vec2 at = window->ScreenPointOf(Vec3(x, y, z));
                EXPECT_GT(at.x, 0.0f) << screen.name;
                EXPECT_LT(at.x, static_cast<float>(image.width)) << screen.name;
                EXPECT_GT(at.y, 0.0f) << screen.name;
                EXPECT_LT(at.y, bar.y) << screen.name << ": the board reaches under the level number";
            }

    // Each of the seven slots shows its pad, on screen, in front of (below) the board.
    StackManager& stack = *window->Game().Stack();
    ASSERT_EQ(stack.WayPoints().size(), 7u);
    const Color pad = window->Game().GetScene().Find("Pad")->GetComponent<MeshRenderer>()->GetColor();
    const float boardFront = window->ScreenPointOf(nearLeft).y;
    for (const Ref<GameObject>& slot : stack.WayPoints()) {
        const Vec3 world = slot->transform().Position();
        const Vec2 at = window->ScreenPointOf(world + Vec3(0.0f, 0.11f, 0.0f));
        EXPECT_GT(at.x, 0.0f);
        EXPECT_LT(at.x, static_cast<float>(image.width));
        EXPECT_GT(at.y, 0.0f);
        EXPECT_LT(at.y, boardFront) << "the slot row stands in front of the board";
        EXPECT_TRUE(IsNearerChroma(GameWindow::PixelAt(image, at), pad, ground)) << screen.name << ": no pad at a slot";
    }
    // Between the row and the board the stage's walkway shows, in front of the row the ground.
    const Vec3 rowCentre = stack.WayPoints()[0]->transform().Position();
    const Vec3 gapPoint{nearLeft.x + 0.3f, 0.0f, (rowCentre.z + nearLeft.z) * 0.5f};
    const Color walkway = window->Game().GetScene().Find("Walkway")->GetComponent<MeshRenderer>()->GetColor();
    EXPECT_TRUE(IsNearerChroma(GameWindow::PixelAt(image, window->ScreenPointOf(gapPoint)), walkway, tile))
        << screen.name << ": expected the walkway at z " << gapPoint.z;
    const Vec3 beforeRow{0.0f, 0.0f, rowCentre.z - 1.3f};
    EXPECT_TRUE(IsNearerChroma(GameWindow::PixelAt(image, window->ScreenPointOf(beforeRow)), ground, tile))
        << screen.name << ": expected the ground at z " << beforeRow.z;
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(PhoneScreens, GameBoardFramingTest,
                         ::testing::Values(ScreenCase{"level1_9x16", {540, 960}, 0},
                                           ScreenCase{"level1_9x19_5", {540, 1170}, 0},
                                           ScreenCase{"level12_9x16", {540, 960}, 11},
                                           ScreenCase{"level12_9x19_5", {540, 1170}, 11}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameBoardWindowTest, EveryReadyCharacterShowsTheColourOfItsType) {
    OPEN_GAME_OR_RETURN();  // level 1: three colours, the front row ready
    ASSERT_TRUE(window->Frames(20));
    HideTutorialHand();
    ASSERT_TRUE(window->Frames(1));
    const RgbaImage image = window->Picture("types_level1");

    // Each type's own colour, from the figures the level spawned.
    std::map<std::string, Color> colourOf;
    std::vector<StackCharacter*> ready;
    for (int y = 0; y < Grid().Height(); ++y)
        for (int x = 0; x < Grid().Width(); ++x)
            if (StackCharacter* c = window->TopCharacterAt({x, y})) {
                colourOf[c->Type()->Type()] = c->Visual()->Looks()->ready.color;
                if (c->IsReady()) ready.push_back(c);
            }
    ASSERT_EQ(colourOf.size(), 3u);
    ASSERT_EQ(ready.size(), 3u);  // the front row
    for (StackCharacter* c : ready) {
        const Color pixel = GameWindow::PixelAt(image, window->ScreenPointOf(BodyPoint(*c)));
        std::string nearest;
        float best = 1e9f;
        for (const auto& [type, colour] : colourOf) {
            const float d = ChromaDistance(pixel, colour);
            if (d < best) best = d, nearest = type;
        }
        EXPECT_EQ(nearest, c->Type()->Type()) << "pixel " << pixel.r << " " << pixel.g << " " << pixel.b;
        EXPECT_GT(Saturation(pixel), 0.3f) << c->Type()->Type() << " should read as a strong colour";
    }
}

TEST_F(GameBoardWindowTest, ABlockedStackIsDrawnDarkerInItsOwnHueAndSquatUnlikeAReadyOne) {
    OPEN_GAME_OR_RETURN();
    ASSERT_TRUE(window->Frames(20));
    HideTutorialHand();
    ASSERT_TRUE(window->Frames(1));
    const RgbaImage image = window->Picture("ready_and_blocked");

    // Level 1 has a red figure in front (ready) and one in the middle row (blocked).
    StackCharacter* readyRed = nullptr;
    StackCharacter* blockedRed = nullptr;
    for (int y = 0; y < Grid().Height(); ++y)
        for (int x = 0; x < Grid().Width(); ++x)
            if (StackCharacter* c = window->TopCharacterAt({x, y}); c && c->Type()->Type() == "Red") {
                if (c->IsReady() && !readyRed) readyRed = c;
                if (!c->IsReady() && !blockedRed) blockedRed = c;  // the one nearest the front
            }
    ASSERT_NE(readyRed, nullptr);
    ASSERT_NE(blockedRed, nullptr);

    const Color ready = GameWindow::PixelAt(image, window->ScreenPointOf(BodyPoint(*readyRed)));
    const Color blocked = GameWindow::PixelAt(image, window->ScreenPointOf(BodyPoint(*blockedRed)));
    // Dimmed in its own hue: darker, and still plainly red.
    EXPECT_GT(ToLab(ready).L, ToLab(blocked).L + 3.0f) << "a blocked figure is drawn darker";
    EXPECT_GT(ready.r, ready.g + 0.3f);
    EXPECT_GT(blocked.r, blocked.g + 0.2f);

    // Squat: over its own cell, the blocked figure's head is lower than the ready one's.
    auto headAboveCell = [&](StackCharacter& c) {
        MeshRenderer* figure = ShownFigure(c);
        return figure->transform().Position().y + figure->transform().LossyScale().y * figure->MeshScale().y -
               c.Cell()->transform().Position().y;
    };
    EXPECT_LT(headAboveCell(*blockedRed), headAboveCell(*readyRed) - 0.05f);

    // Once the red in front has left, the red behind it is ready and drawn in full colour.
    const Int2 behind = blockedRed->Cell()->GridPosition();
    const Int2 front{behind.x, behind.y - 1};
    ASSERT_TRUE(window->TapCell(front));
    ASSERT_TRUE(window->UntilIdle());
    ASSERT_TRUE(blockedRed->IsReady());
    const RgbaImage after = window->Picture("blocked_became_ready");
    const Color nowReady = GameWindow::PixelAt(after, window->ScreenPointOf(BodyPoint(*blockedRed)));
    EXPECT_GT(ToLab(nowReady).L, ToLab(blocked).L + 3.0f);
}

}  // namespace
