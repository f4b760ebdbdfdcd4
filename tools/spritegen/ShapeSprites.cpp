// The plain shapes buttons, panels and cards are made of: white, drawn in pixels, with a clear
// border of two pixels so that a repeating texture never bleeds one edge into the other.
#include "SpriteBook.h"
#include "framework/ui/HomeSprites.h"
#include "framework/ui/UiSprites.h"

namespace spritegen {

namespace {

constexpr float kBorder = 2.0f;

// The largest rounded rectangle of the canvas, inside the clear border.
Shape FullCard(const Canvas& c, float radius) {
    const Vec2 half{c.Width() * 0.5f - kBorder, c.Height() * 0.5f - kBorder};
    return RoundedRect({c.Width() * 0.5f, c.Height() * 0.5f}, half, radius);
}

// A level card: a face over a darker lip along its bottom edge, so the card seems to stand up
// from the list. Tinted by the card colour; the greys only shade it.
// A card's outline alone, to lay over a card.
void DrawCellRim(Canvas& c) {
    const Shape card = FullCard(c, 40.0f);
    c.Fill(Subtract(card, Grow(card, -14.0f)), Grey(1.0f));
}

void DrawCell(Canvas& c, bool selected) {
    constexpr float kRadius = 40.0f, kLip = 10.0f;
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const Shape card = FullCard(c, kRadius);
    c.Fill(card, Grey(0.62f));
    const Shape face = RoundedRect({w * 0.5f, h * 0.5f - kLip * 0.5f},
                                   {w * 0.5f - kBorder, h * 0.5f - kBorder - kLip * 0.5f}, kRadius);
    const float top = kBorder, bottom = h - kBorder - kLip;
    if (selected) {
        // The brightest rim the tint allows, round a face a little lighter than a plain card's.
        c.Fill(face, Grey(1.0f));
        c.Fill(Grow(face, -9.0f), Paint::Linear({0.0f, top}, Grey(0.94f), {0.0f, bottom}, Grey(0.86f)));
    } else {
        c.Fill(face, Paint::Linear({0.0f, top}, Grey(0.86f), {0.0f, bottom}, Grey(0.78f)));
    }
}

}  // namespace

std::vector<SpriteRecipe> ShapeSprites() {
    using namespace _LMR;
    return {
        {UiSprites::kRoundedPanel, 256, 256, 256.0f, SpriteKind::Tinted,
         [](Canvas& c) { c.Fill(FullCard(c, 32.0f), Grey(1.0f)); }},
        {UiSprites::kPill, 512, 128, 512.0f, SpriteKind::Tinted,
         [](Canvas& c) { c.Fill(FullCard(c, 64.0f), Grey(1.0f)); }},
        {UiSprites::kCircle, 256, 256, 256.0f, SpriteKind::Tinted,
         [](Canvas& c) {
             c.Fill(Circle({128.0f, 128.0f}, 128.0f - kBorder), Grey(1.0f));
         }},
        {HomeSprites::kCell, 512, 152, 512.0f, SpriteKind::Tinted, [](Canvas& c) { DrawCell(c, false); }},
        {HomeSprites::kCellSelected, 512, 152, 512.0f, SpriteKind::Tinted, [](Canvas& c) { DrawCell(c, true); }},
        {HomeSprites::kCellRim, 512, 152, 512.0f, SpriteKind::Tinted, [](Canvas& c) { DrawCellRim(c); }},
    };
}

}  // namespace spritegen
