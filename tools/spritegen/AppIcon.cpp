// The app's icon on a phone's home screen: a stack of three characters (red, yellow, blue) on the
// game's blue, with three more waiting in a row below. Drawn full-bleed on a 100-unit square with
// everything inside the middle 80 units, so a launcher may cut it to a circle or a squircle
// ("maskable").
#include "AppIcon.h"

#include "Cartoon.h"

namespace spritegen {

namespace {

using namespace cartoon;

// One character: a round body with two eyes, seen from the front.
void Character(Canvas& c, Vec2 centre, float radius, const Color& colour) {
    const Shape body = RoundedRect(centre, {radius, radius * 0.86f}, radius * 0.62f);
    Silhouette(c, body, radius * 0.16f);
    c.Fill(body, Paint::Linear(centre - Vec2{0.0f, radius}, Mix(colour, Grey(1.0f), 0.25f), centre + Vec2{0.0f, radius},
                               Mix(colour, kInk, 0.2f)));
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 eye = centre + Vec2{side * radius * 0.36f, -radius * 0.12f};
        c.Fill(Ellipse(eye, {radius * 0.2f, radius * 0.25f}), Grey(1.0f));
        c.Fill(Circle(eye + Vec2{0.0f, radius * 0.05f}, radius * 0.11f), kInk);
    }
}

void DrawIcon(Canvas& c) {
    c.Fill(RoundedRect({50.0f, 50.0f}, {60.0f, 60.0f}, 0.0f),
           Paint::Radial({40.0f, 30.0f}, 80.0f, Hex(0x4A74E0), Hex(0x2B4FB8)));
    // The stack, bottom first so the upper ones overlap it.
    Character(c, {50.0f, 56.0f}, 13.0f, kBlue);
    Character(c, {50.0f, 40.0f}, 13.0f, kYellow);
    Character(c, {50.0f, 24.0f}, 13.0f, kRed);
    // The row of slots with three of a kind lined up.
    c.Fill(RoundedRect({50.0f, 79.0f}, {32.0f, 9.0f}, 9.0f), Hex(0x1C3A8F));
    for (float x : {31.0f, 50.0f, 69.0f}) Character(c, {x, 79.0f}, 7.0f, kGreen);
}

}  // namespace

SpriteRecipe AppIcon(int size) { return {"app_icon", size, size, 100.0f, SpriteKind::Colour, DrawIcon}; }

}  // namespace spritegen
