// The interface's icons: bold white silhouettes on a 100-unit square, kept inside 6..94 so that
// they read at button size and never touch the picture's edge. The interface tints them.
#include "SpriteBook.h"
#include "framework/ui/HomeSprites.h"
#include "framework/ui/UiSprites.h"

namespace spritegen {

namespace {

const Vec2 kMiddle{50.0f, 50.0f};
const Color kWhite = Grey(1.0f);

// The teeth reach down to y 24 while the disc's top is at 21, so their rounded inner corners are
// buried in it. The hole is cut last, from the joined shape.
Shape Gear() {
    std::vector<Shape> parts{Circle(kMiddle, 29.0f)};
    constexpr int kTeeth = 8;
    // The product is computed in float before the division, so nothing is truncated: tooth 3
    // stands at 360 * 3 / 8 = 135 degrees.
    for (int i = 0; i < kTeeth; ++i)
        parts.push_back(Rotated(RoundedRect({50.0f, 14.0f}, {7.5f, 10.0f}, 3.0f), kMiddle, 360.0f * i / kTeeth));
    return Subtract(Union(parts), Circle(kMiddle, 11.5f));
}

// A circle of arrow turning clockwise, its head at the top.
Shape RestartArrow() {
    constexpr float kRadius = 27.0f, kHalfWidth = 7.0f;
    // The band sweeps 290 degrees and leaves 70 open; the head's tip takes up about half of that
    // opening.
    constexpr float kFrom = -45.0f, kTo = 245.0f;  // the gap is at the top right
    const Shape band = Arc({50.0f, 53.0f}, kRadius, kFrom, kTo, kHalfWidth);
    const Vec2 end = OnCircle({50.0f, 53.0f}, kRadius, kTo);
    // Angles grow clockwise, so 90 degrees more than the end's own angle is the direction of
    // travel there; `out` points away from the ring's centre.
    const Vec2 along = Direction(kTo + 90.0f), out = Direction(kTo);
    // The head's base lies 3 units back along the band so that the two overlap without a seam. At
    // 16 units to each side it is wider than the band's 7.
    const Shape head =
        RoundedPolygon({end + along * 19.0f, end + out * 16.0f - along * 3.0f, end - out * 16.0f - along * 3.0f}, 2.5f);
    return Union(band, head);
}

Shape House() {
    const Shape roof = RoundedPolygon({{50.0f, 10.0f}, {92.0f, 48.0f}, {8.0f, 48.0f}}, 5.0f);
    const Shape body = RoundedRect({50.0f, 64.0f}, {28.0f, 24.0f}, 6.0f);
    const Shape chimney = RoundedRect({73.0f, 24.0f}, {5.5f, 11.0f}, 2.0f);
    // The door runs down to y 93, past the walls' end at 88, so its rounded lower corners fall
    // outside and the opening meets the ground with straight sides.
    const Shape door = RoundedRect({50.0f, 78.0f}, {9.0f, 15.0f}, 4.5f);
    // A slim gap between the roof and the walls, like eaves.
    const Shape walls = Subtract(body, Grow(roof, 3.0f));
    // The eaves gap was cut from the walls alone; cutting the grown roof out of this union would
    // remove the roof as well.
    return Subtract(Union({roof, walls, chimney}), door);
}

Shape Cross() {
    return Union(Capsule({24.0f, 24.0f}, {76.0f, 76.0f}, 9.0f), Capsule({76.0f, 24.0f}, {24.0f, 76.0f}, 9.0f));
}

// Two beamed quavers.
Shape MusicNote() {
    // The second note is the first moved by 40 across and 8 up, stem included, and the beam slants
    // to match. Move these together.
    const Shape head0 = Rotated(Ellipse({33.0f, 74.0f}, {12.5f, 9.5f}), {33.0f, 74.0f}, -22.0f);
    const Shape head1 = Rotated(Ellipse({73.0f, 66.0f}, {12.5f, 9.5f}), {73.0f, 66.0f}, -22.0f);
    const Shape stem0 = RoundedRect({41.5f, 46.0f}, {3.5f, 28.0f}, 1.5f);
    const Shape stem1 = RoundedRect({81.5f, 38.0f}, {3.5f, 28.0f}, 1.5f);
    const Shape beam = RoundedPolygon({{38.0f, 18.0f}, {85.0f, 10.0f}, {85.0f, 24.0f}, {38.0f, 32.0f}}, 1.5f);
    return Union({head0, head1, stem0, stem1, beam});
}

Shape Speaker() {
    const Shape box = RoundedRect({22.0f, 50.0f}, {9.0f, 12.5f}, 3.0f);
    // The cone's narrow side has the box's height, 37.5 to 62.5, and starts 5 units inside it.
    const Shape cone = RoundedPolygon({{26.0f, 37.5f}, {50.0f, 18.0f}, {50.0f, 82.0f}, {26.0f, 62.5f}}, 3.0f);
    // Angle 0 points right, so both waves open away from the cone. Their bands cover radii 10 to
    // 20 and 26 to 36, leaving a gap of 6.
    const Shape wave0 = Arc({50.0f, 50.0f}, 15.0f, -48.0f, 48.0f, 5.0f);
    const Shape wave1 = Arc({50.0f, 50.0f}, 31.0f, -50.0f, 50.0f, 5.0f);
    return Union({box, cone, wave0, wave1});
}

Shape Phone() {
    const Shape body = RoundedRect(kMiddle, {17.0f, 29.0f}, 7.0f);
    const Shape screen = RoundedRect({50.0f, 47.0f}, {11.0f, 19.0f}, 2.5f);
    return Union(Subtract(body, screen), Circle({50.0f, 72.5f}, 3.0f));
}

Shape PhoneShaking() {
    std::vector<Shape> parts{Phone()};
    for (float side : {-1.0f, 1.0f}) {
        // The inner bars begin 5.5 units from the phone's side, and the outer ones are shorter, so
        // the shaking seems to fade outwards.
        parts.push_back(Capsule({50.0f + side * 26.0f, 38.0f}, {50.0f + side * 26.0f, 62.0f}, 3.5f));
        parts.push_back(Capsule({50.0f + side * 36.0f, 43.0f}, {50.0f + side * 36.0f, 57.0f}, 3.5f));
    }
    return Union(parts);
}

Shape PhoneCrossedOut() {
    const Shape slash = Capsule({20.0f, 16.0f}, {80.0f, 84.0f}, 5.0f);
    // A single colour cannot show one part over another, so a slash grown by 4.5 is cut out first;
    // the real slash then has a clear margin of 4.5 on either side.
    return Union(Subtract(Phone(), Grow(slash, 4.5f)), slash);
}

// A friendly skull: the hard level warning.
Shape Skull() {
    const Shape head = Union(Circle({50.0f, 42.0f}, 33.0f), RoundedRect({50.0f, 72.0f}, {20.0f, 16.0f}, 6.0f));
    const Shape eyes = Union(Ellipse({36.5f, 46.0f}, {10.0f, 11.0f}), Ellipse({63.5f, 46.0f}, {10.0f, 11.0f}));
    const Shape nose = RoundedPolygon({{50.0f, 57.0f}, {56.0f, 67.0f}, {44.0f, 67.0f}}, 1.5f);
    // Three slots make four teeth. They end at y 89, below the jaw's 88, which leaves them open at
    // the bottom.
    const Shape teeth =
        Union({RoundedRect({41.5f, 83.0f}, {1.8f, 6.0f}, 1.0f), RoundedRect({50.0f, 83.0f}, {1.8f, 6.0f}, 1.0f),
               RoundedRect({58.5f, 83.0f}, {1.8f, 6.0f}, 1.0f)});
    return Subtract(Subtract(head, Union(eyes, nose)), teeth);
}

Shape ArrowUp() {
    // The head ends at y 50 and the stem starts at 42, which hides the stem's rounded upper
    // corners inside the head.
    const Shape head = RoundedPolygon({{50.0f, 10.0f}, {88.0f, 50.0f}, {12.0f, 50.0f}}, 5.0f);
    const Shape stem = RoundedRect({50.0f, 66.0f}, {13.0f, 24.0f}, 5.0f);
    return Union(head, stem);
}

Shape ListLines() {
    std::vector<Shape> parts;
    for (float y : {28.0f, 50.0f, 72.0f}) {
        parts.push_back(Circle({19.0f, y}, 7.0f));
        parts.push_back(Capsule({36.0f, y}, {83.0f, y}, 7.0f));
    }
    return Union(parts);
}

// The corners average x 47.7, so the triangle looks centred although its extent, 27 to 89, leans
// to the right.
Shape PlayTriangle() { return RoundedPolygon({{27.0f, 9.0f}, {89.0f, 50.0f}, {27.0f, 91.0f}}, 6.5f); }

Shape QuestionInCircle() {
    // 420 is 60 degrees after a full turn: the hook starts at the left, passes over the top and
    // ends at the lower right, where the stem takes over at the same point.
    const Shape hook = Arc({50.0f, 39.0f}, 12.5f, 185.0f, 420.0f, 6.5f);
    const Vec2 hookEnd = OnCircle({50.0f, 39.0f}, 12.5f, 420.0f);
    const Shape stem = Capsule(hookEnd, {50.0f, 60.0f}, 6.5f);
    const Shape dot = Circle({50.0f, 74.0f}, 6.5f);
    // The mark is a hole in the disc, so whatever lies behind the icon shows through it.
    return Subtract(Circle(kMiddle, 43.0f), Union({hook, stem, dot}));
}

// A light bulb with a glint: the hint.
Shape Bulb() {
    const Shape glass = Union(Circle({50.0f, 37.0f}, 27.0f),
                              RoundedPolygon({{33.0f, 50.0f}, {67.0f, 50.0f}, {61.0f, 69.0f}, {39.0f, 69.0f}}, 3.0f));
    // The glint is cut out of the glass, since a lighter shade would be lost in a one-colour icon.
    const Shape glint = Arc({50.0f, 37.0f}, 17.0f, 195.0f, 255.0f, 4.0f);
    const Shape base =
        Union(RoundedRect({50.0f, 77.0f}, {12.5f, 4.0f}, 2.5f), RoundedRect({50.0f, 87.0f}, {8.5f, 3.5f}, 2.5f));
    return Union(Subtract(glass, glint), base);
}

// The lambda keeps its own copy of the function pointer, and the shape is built only when the
// picture is drawn.
SpriteRecipe Icon(const char* name, Shape (*shape)()) {
    return {name, kIconSize, kIconSize, 100.0f, SpriteKind::Tinted, [shape](Canvas& c) { c.Fill(shape(), kWhite); }};
}

}  // namespace

std::vector<SpriteRecipe> IconSprites() {
    using namespace _LMR;
    return {
        Icon(UiSprites::kIconSettings, &Gear),
        Icon(UiSprites::kIconRestart, &RestartArrow),
        Icon(UiSprites::kIconHome, &House),
        Icon(UiSprites::kIconClose, &Cross),
        Icon(UiSprites::kIconMusic, &MusicNote),
        Icon(UiSprites::kIconSound, &Speaker),
        Icon(UiSprites::kIconHapticsOn, &PhoneShaking),
        Icon(UiSprites::kIconHapticsOff, &PhoneCrossedOut),
        Icon(UiSprites::kIconHardLevel, &Skull),
        Icon(UiSprites::kIconArrowUp, &ArrowUp),
        Icon(UiSprites::kIconHint, &Bulb),
        Icon(HomeSprites::kIconLevels, &ListLines),
        Icon(HomeSprites::kIconPlay, &PlayTriangle),
        Icon(HomeSprites::kIconRules, &QuestionInCircle),
    };
}

}  // namespace spritegen
