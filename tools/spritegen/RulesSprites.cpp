// The pictures of the home screen's "How to play" cards: tapping a stack out through the exit,
// three of a kind in the row, a box bursting open, a pipe refilling its cell, and a path around
// a wall. Seen from above like the board, on a 100-unit square.
#include "Cartoon.h"
#include "SpriteBook.h"
#include "framework/ui/HomeSprites.h"

namespace spritegen {

namespace {

using namespace cartoon;

const Color kTile = Hex(0xF4F1EA);
const Color kTileEdge = Hex(0xC9C3B6);
const Color kBoard = Hex(0x8E7CC3);
const Color kWallTop = Hex(0x6A7283);
const Color kArrow = Hex(0xFFFFFF);

constexpr float kCell = 22.0f;

// The centre of board cell (x, y) of a 3-wide board whose front row is y = 0, at the bottom.
Vec2 CellAt(int x, int y, float frontY = 66.0f) {
    return {50.0f + static_cast<float>(x - 1) * kCell, frontY - static_cast<float>(y) * kCell};
}

// The raised board under the tiles, with the exit gap in the middle of its front edge.
Shape BoardShape(int rows, float frontY = 66.0f) {
    const float top = frontY - (static_cast<float>(rows) - 0.5f) * kCell - 4.0f;
    const float bottom = frontY + kCell * 0.5f + 4.0f;
    return RoundedRect({50.0f, (top + bottom) * 0.5f}, {kCell * 1.5f + 4.0f, (bottom - top) * 0.5f}, 5.0f);
}

void Tile(Canvas& c, Vec2 at) {
    c.Fill(RoundedRect(at + Vec2{0.0f, 1.2f}, {kCell * 0.45f, kCell * 0.45f}, 3.0f), kTileEdge);
    c.Fill(RoundedRect(at, {kCell * 0.45f, kCell * 0.45f}, 3.0f), kTile);
}

// A figure seen from above: its round body, its head and two eyes looking toward the front.
void Figure(Canvas& c, Vec2 at, const Color& colour, bool dim = false) {
    const Color body = dim ? Mix(colour, Grey(0.85f), 0.55f) : colour;
    const Color lit = Mix(body, Grey(1.0f), 0.35f);
    Part(c, Circle(at, 7.6f), Paint::Radial(at + Vec2{-2.0f, -2.0f}, 9.0f, lit, body), 1.2f);
    Part(c, Circle(at + Vec2{0.0f, 1.0f}, 4.4f), Paint::Radial(at + Vec2{-1.2f, -0.4f}, 5.0f, lit, body), 1.0f);
    c.Fill(Ellipse(at + Vec2{-1.7f, 2.6f}, {0.9f, 1.1f}), kInk);
    c.Fill(Ellipse(at + Vec2{1.7f, 2.6f}, {0.9f, 1.1f}), kInk);
}

// A thick arrow along the points, its head at the last one.
void ArrowAlong(Canvas& c, const std::vector<Vec2>& points) {
    std::vector<Shape> pieces;
    for (size_t i = 0; i + 1 < points.size(); ++i) pieces.push_back(Capsule(points[i], points[i + 1], 2.4f));
    const Vec2 tip = points.back(), from = points[points.size() - 2];
    const Vec2 along = (tip - from) * (1.0f / std::max(0.001f, Length(tip - from)));
    const Vec2 side{-along.y, along.x};
    const Shape head =
        RoundedPolygon({tip + along * 3.0f, tip - along * 5.0f + side * 5.5f, tip - along * 5.0f - side * 5.5f}, 0.8f);
    const Shape arrow = Union(Union(pieces), head);
    c.Fill(Grow(arrow, 2.0f), kInk);
    c.Fill(arrow, kArrow);
}

// A stack in front has a free way out: it leaves through the exit.
void DrawTap(Canvas& c) {
    Silhouette(c, BoardShape(3));
    c.Fill(BoardShape(3), kBoard);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) Tile(c, CellAt(x, y));
    const Color colours[3][3] = {{kRed, kBlue, kGreen}, {kGreen, kRed, kBlue}, {kBlue, kGreen, kRed}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) Figure(c, CellAt(x, y), colours[y][x], y > 0);
    ArrowAlong(c, {CellAt(1, 0) + Vec2{0.0f, 9.0f}, {50.0f, 89.0f}});
    // The finger's touch: rings round the tapped stack.
    c.Fill(Outline(Circle(CellAt(1, 0), 10.5f), 1.4f), Grey(1.0f, 0.9f));
    Twinkle(c, {80.0f, 88.0f}, 5.0f);
}

// Three of a kind side by side in the row vanish.
void DrawMatch(Canvas& c) {
    const Shape tray = RoundedRect({50.0f, 62.0f}, {45.5f, 13.0f}, 8.0f);
    Silhouette(c, tray);
    c.Fill(tray, Hex(0x3A3F5C));
    const auto slotX = [](int i) { return 50.0f + static_cast<float>(i - 3) * 12.6f; };
    for (int i = 0; i < 7; ++i) c.Fill(Circle({slotX(i), 62.0f}, 5.6f), Hex(0x262A40));
    const Color inRow[] = {kBlue, kRed, kRed, kRed, kGreen};
    for (int i = 0; i < 5; ++i) Figure(c, {slotX(i), 61.0f}, inRow[i]);
    // The match: a bright band round the three reds and sparkles over them.
    c.Fill(Outline(RoundedRect({slotX(2), 61.0f}, {19.5f, 10.0f}, 9.0f), 1.6f), kGoldLight);
    Twinkle(c, {slotX(1), 38.0f}, 6.0f);
    Twinkle(c, {slotX(2), 30.0f}, 8.0f);
    Twinkle(c, {slotX(3), 38.0f}, 6.0f);
}

// A box bursts open when a stack next to it leaves; the characters inside join the board.
void DrawBox(Canvas& c) {
    // The box, open, its lid flung up, a figure standing up inside.
    const Vec2 at{38.0f, 58.0f};
    const Shape box = RoundedRect(at, {15.0f, 15.0f}, 2.5f);
    const Shape lid =
        Rotated(RoundedRect(at + Vec2{-4.0f, -25.0f}, {16.0f, 4.0f}, 1.5f), at + Vec2{-15.0f, -15.0f}, -24.0f);
    Silhouette(c, Union(box, lid));
    Part(c, box, Paint::Linear({0.0f, 43.0f}, Hex(0xC99A62), {0.0f, 73.0f}, Hex(0x8C5E33)));
    for (float y : {50.0f, 58.0f, 66.0f}) c.Fill(Capsule({at.x - 13.0f, y}, {at.x + 13.0f, y}, 0.7f), Hex(0x6E4526));
    c.Fill(RoundedRect(at, {10.5f, 10.5f}, 2.0f), Hex(0x4A2E18));
    Part(c, lid, Hex(0x8C5E33));
    Figure(c, at + Vec2{0.0f, -2.0f}, kYellow);
    // Bits of the burst, and the neighbour that has left, on its way out.
    Twinkle(c, {20.0f, 30.0f}, 6.0f);
    Twinkle(c, {58.0f, 32.0f}, 5.0f);
    Figure(c, {78.0f, 58.0f}, kPink);
    ArrowAlong(c, {{78.0f, 68.0f}, {78.0f, 88.0f}});
}

// A pipe fills the cell in front of it each time that cell is emptied; the dots are the groups left.
void DrawPipe(Canvas& c) {
    const Vec2 top{50.0f, 26.0f};
    const Shape body = RoundedRect({50.0f, 38.0f}, {14.0f, 13.0f}, 3.0f);
    const Shape cap = Ellipse(top, {14.0f, 8.0f});
    const Shape spout = RoundedRect({50.0f, 56.0f}, {7.0f, 7.0f}, 2.0f);
    Silhouette(c, Union({body, cap, spout}));
    Part(c, spout, Paint::Linear({43.0f, 0.0f}, Hex(0xA9B2BC), {57.0f, 0.0f}, Hex(0x6B747E)));
    Part(c, body, Paint::Linear({36.0f, 0.0f}, Hex(0xB3BCC6), {64.0f, 0.0f}, Hex(0x6F7882)));
    Part(c, cap, Hex(0x21262B));
    for (int i = 0; i < 3; ++i) c.Fill(Circle(top + Vec2{static_cast<float>(i - 1) * 6.0f, 0.0f}, 2.1f), Grey(1.0f));
    // The cell in front, refilled, and the figure before it leaving.
    Tile(c, {50.0f, 80.0f});
    Figure(c, {50.0f, 80.0f}, kPurple);
    ArrowAlong(c, {{50.0f, 62.0f}, {50.0f, 70.0f}});
    Figure(c, {80.0f, 86.0f}, kPurple);
    ArrowAlong(c, {{66.0f, 86.0f}, {71.0f, 86.0f}});
}

// Walls block the way: the stack behind one goes round it to the exit.
void DrawWall(Canvas& c) {
    Silhouette(c, BoardShape(3));
    c.Fill(BoardShape(3), kBoard);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if (!(x == 1 && y == 0)) Tile(c, CellAt(x, y));
    // The wall: a raised dark block on the front middle cell.
    const Vec2 wall = CellAt(1, 0);
    c.Fill(RoundedRect(wall + Vec2{0.0f, 2.0f}, {kCell * 0.5f, kCell * 0.5f}, 2.5f), Hex(0x3D434F));
    c.Fill(RoundedRect(wall, {kCell * 0.5f, kCell * 0.5f}, 2.5f), kWallTop);
    c.Fill(Capsule(wall + Vec2{-7.0f, -6.0f}, wall + Vec2{7.0f, -6.0f}, 0.8f), Grey(1.0f, 0.35f));
    Figure(c, CellAt(1, 1), kOrange);
    Figure(c, CellAt(2, 2), kCyan, true);
    ArrowAlong(c, {CellAt(1, 1) + Vec2{-6.0f, 3.0f},
                   CellAt(0, 1) + Vec2{2.0f, 6.0f},
                   CellAt(0, 0) + Vec2{3.0f, 6.0f},
                   {44.0f, 84.0f},
                   {50.0f, 89.0f}});
}

SpriteRecipe Rules(const char* name, void (*draw)(Canvas&)) {
    return {name, kPictureSize, kPictureSize, 100.0f, SpriteKind::Colour, draw};
}

}  // namespace

std::vector<SpriteRecipe> RulesSprites() {
    using namespace _LMR;
    return {
        Rules(HomeSprites::kRulesTap, &DrawTap),   Rules(HomeSprites::kRulesMatch, &DrawMatch),
        Rules(HomeSprites::kRulesBox, &DrawBox),   Rules(HomeSprites::kRulesPipe, &DrawPipe),
        Rules(HomeSprites::kRulesWall, &DrawWall),
    };
}

}  // namespace spritegen
