// The little faces that cheer next to the win picture: happy, cool, in love and amazed. One round
// sunny face, drawn on a 100-unit square; only the features change.
#include "Cartoon.h"
#include "SpriteBook.h"
#include "framework/ui/UiSprites.h"

namespace spritegen {

namespace {

using namespace cartoon;

const Vec2 kFaceCentre{50.0f, 50.0f};
const Color kMouth = Hex(0x5E1F2B);
const Color kTongue = Hex(0xF26B7A);

// Paints the bare head, so it has to come before the features: every later fill covers what is
// already there. The outline reaches 42 + 3.2 = 45.2 units from the centre, which leaves 4.8 to
// the picture's edge.
void DrawFace(Canvas& c) {
    const Shape face = Circle(kFaceCentre, 42.0f);
    Silhouette(c, face);
    // The face's farthest point is about 63.6 units from this off-centre light, so the blend has
    // run to its dark end at the lower right.
    c.Fill(face, Paint::Radial({38.0f, 32.0f}, 62.0f, Hex(0xFFEA7A), Hex(0xFFB21A)));
    // Taking the shifted disc away leaves a crescent at the lower right, 42 + 8.6 - 44 = 6.6 units
    // at its widest.
    c.Fill(Subtract(face, Circle({45.0f, 43.0f}, 44.0f)), Hex(0xE8800C, 0.35f));
    c.Fill(Rotated(Ellipse({31.0f, 22.0f}, {9.0f, 5.0f}), {31.0f, 22.0f}, -30.0f), Grey(1.0f, 0.45f));
}

void Cheeks(Canvas& c, float y) {
    for (float x : {22.0f, 78.0f}) c.Fill(Ellipse({x, y}, {7.5f, 4.5f}), Hex(0xFF6F7F, 0.45f));
}

// A grin: the lower half of a disc, with teeth along the top and a tongue at the bottom.
void OpenSmile(Canvas& c, Vec2 centre, float radius) {
    std::vector<Vec2> points;
    // Angles 0 to 180 pass through the bottom because y points down; the polygon's closing edge
    // makes the flat upper lip.
    for (int i = 0; i <= 24; ++i) points.push_back(OnCircle(centre, radius, 180.0f * static_cast<float>(i) / 24.0f));
    const Shape mouth = RoundedPolygon(points, radius * 0.12f);
    Part(c, mouth, kMouth, 2.2f);
    // Tongue and teeth are cut to the mouth so that they leave its outline visible. The tongue
    // begins half a radius below the centre and the teeth end at 0.22, so they never meet.
    c.Fill(Intersect(mouth, Circle(centre + Vec2{0.0f, radius * 1.05f}, radius * 0.55f)), kTongue);
    c.Fill(Intersect(mouth, HalfPlane(centre.y + radius * 0.22f, false)), Grey(1.0f));
}

void DrawHappy(Canvas& c) {
    DrawFace(c);
    for (float x : {35.0f, 65.0f}) c.Fill(Arc({x, 45.0f}, 7.5f, 200.0f, 340.0f, 3.2f), kInk);
    // The cheeks reach in to x 29.5 and the grin's outline starts near 27, so the grin is drawn
    // second to lie on top.
    Cheeks(c, 60.0f);
    OpenSmile(c, {50.0f, 59.0f}, 21.0f);
}

void DrawCool(Canvas& c) {
    DrawFace(c);
    const Shape lens = RoundedPolygon(
        {{18.0f, 37.0f}, {48.0f, 37.0f}, {47.0f, 49.0f}, {40.0f, 56.0f}, {27.0f, 56.0f}, {19.0f, 49.0f}}, 4.0f);
    const Shape glasses =
        Union({lens, MirroredX(lens, 50.0f), RoundedRect({50.0f, 40.0f}, {4.5f, 2.6f}, 1.0f),
               Capsule({19.0f, 40.0f}, {10.0f, 35.0f}, 2.2f), Capsule({81.0f, 40.0f}, {90.0f, 35.0f}, 2.2f)});
    c.Fill(glasses, Hex(0x1F1B2E));
    // The glints are moved by 30 rather than mirrored, so both lenses catch the light from the
    // same side.
    for (float x : {0.0f, 30.0f}) {
        const Shape glass = x == 0.0f ? lens : MirroredX(lens, 50.0f);
        c.Fill(Intersect(glass, Capsule({24.0f + x, 53.0f}, {38.0f + x, 38.0f}, 2.4f)), Grey(1.0f, 0.5f));
        c.Fill(Intersect(glass, Capsule({33.0f + x, 55.0f}, {45.0f + x, 42.0f}, 1.1f)), Grey(1.0f, 0.35f));
    }
    // A lopsided smile, higher at the right.
    c.Fill(Arc({50.0f, 57.0f}, 17.0f, 22.0f, 128.0f, 3.2f), kInk);
    // Carries the arc on from its right end, near (65.8, 63.4), up into the cheek.
    c.Fill(Capsule({66.5f, 63.0f}, {70.5f, 60.0f}, 2.0f), kInk);
}

void DrawLove(Canvas& c) {
    DrawFace(c);
    for (float x : {34.0f, 66.0f}) {
        const Shape heart = Heart({x, 43.0f}, 22.0f);
        Part(c, heart, Paint::Linear({x - 10.0f, 34.0f}, Hex(0xFF5A6E), {x + 10.0f, 54.0f}, Hex(0xD81E3C)), 1.4f);
        c.Fill(Circle({x - 5.0f, 38.5f}, 2.4f), kShine);
    }
    Cheeks(c, 62.0f);
    OpenSmile(c, {50.0f, 63.0f}, 16.0f);
}

void DrawWow(Canvas& c) {
    DrawFace(c);
    for (float x : {35.0f, 65.0f}) {
        c.Fill(Arc({x, 31.0f}, 10.0f, 228.0f, 312.0f, 2.6f), kInk);
        c.Fill(Ellipse({x, 46.0f}, {6.2f, 8.6f}), kInk);
        c.Fill(Circle({x + 2.0f, 42.5f}, 2.3f), Grey(1.0f));
    }
    const Shape mouth = Ellipse({50.0f, 71.0f}, {9.0f, 11.5f});
    Part(c, mouth, kMouth, 2.2f);
    c.Fill(Intersect(mouth, Circle({50.0f, 84.0f}, 8.5f)), kTongue);
}

SpriteRecipe Emoji(const char* name, void (*draw)(Canvas&)) {
    return {name, kPictureSize, kPictureSize, 100.0f, SpriteKind::Colour, draw};
}

}  // namespace

std::vector<SpriteRecipe> EmojiSprites() {
    using namespace _LMR;
    return {
        Emoji(UiSprites::kWinEmojiHappy, &DrawHappy),
        Emoji(UiSprites::kWinEmojiCool, &DrawCool),
        Emoji(UiSprites::kWinEmojiLove, &DrawLove),
        Emoji(UiSprites::kWinEmojiWow, &DrawWow),
    };
}

}  // namespace spritegen
