// The end pages' pictures (trophy, crown, medal, stars, the full slot row), the coin of the money
// counter and the confetti that scrolls behind a cleared level. Drawn on a 100-unit square.
#include <cstdint>

#include "Cartoon.h"
#include "SpriteBook.h"
#include "framework/ui/HomeSprites.h"
#include "framework/ui/UiSprites.h"

namespace spritegen {

namespace {

using namespace cartoon;

// Parts are painted from back to front over one shared silhouette. Their thin lines, 1.6 or less,
// stay within its 3.2, so the outer outline keeps an even width.
void DrawTrophy(Canvas& c) {
    std::vector<Vec2> bowlPoints{{25.0f, 16.0f}, {75.0f, 16.0f}};
    // The points carry on clockwise from the top right corner: angle 0 gives (75, 30), 90 the
    // bottom at (50, 60) and 180 gives (25, 30). The outline therefore never crosses itself.
    for (int i = 0; i <= 24; ++i) {
        const float angle = 180.0f * static_cast<float>(i) / 24.0f;
        bowlPoints.push_back(Vec2{50.0f, 30.0f} +
                             Vec2{25.0f * std::cos(Radians(angle)), 30.0f * std::sin(Radians(angle))});
    }
    const Shape bowl = RoundedPolygon(bowlPoints, 1.5f);
    // Each handle is a half ring whose ends lie on the bowl's side at y 21 and 43. The bowl is
    // painted later and covers the inner half of those ends.
    const Shape handles =
        Union(Arc({25.0f, 32.0f}, 11.0f, 90.0f, 270.0f, 3.8f), Arc({75.0f, 32.0f}, 11.0f, -90.0f, 90.0f, 3.8f));
    const Shape stem = RoundedPolygon({{44.0f, 56.0f}, {56.0f, 56.0f}, {53.5f, 72.0f}, {46.5f, 72.0f}}, 1.0f);
    const Shape collar = RoundedRect({50.0f, 73.5f}, {10.0f, 3.0f}, 2.0f);
    const Shape base = RoundedRect({50.0f, 85.0f}, {22.0f, 9.0f}, 3.5f);
    const Shape rim = Ellipse({50.0f, 16.0f}, {25.5f, 4.8f});

    Silhouette(c, Union({bowl, handles, stem, collar, base, rim}));
    Part(c, handles, kGold);
    // Equal x in both points makes the blend purely vertical; 76 and 94 are the base's own top and
    // bottom, 85 - 9 and 85 + 9.
    Part(c, base, Paint::Linear({0.0f, 76.0f}, Hex(0x9C5631), {0.0f, 94.0f}, Hex(0x6B3420)));
    Part(c, RoundedRect({50.0f, 85.5f}, {11.5f, 3.8f}, 1.5f), GoldPaint(Box{38.0f, 81.0f, 62.0f, 90.0f}), 1.2f);
    Part(c, stem, GoldPaint(stem.Bounds()));
    Part(c, collar, kGoldDark);
    Part(c, bowl, Paint::Linear({25.0f, 20.0f}, kGoldLight, {75.0f, 56.0f}, kGoldDark));
    // The dark side of the cup.
    c.Fill(Subtract(bowl, Circle({36.0f, 24.0f}, 38.0f)), kGoldDark.WithAlpha(0.55f));
    // The rim follows the bowl and its shade, because it has to cover the bowl's flat upper edge
    // at y 16.
    Part(c, rim, kGoldLight);
    // A smaller dark ellipse turns the rim into an opening, with 4.5 units of light gold left at
    // either side.
    c.Fill(Ellipse({50.0f, 16.6f}, {21.0f, 2.6f}), kGoldDeep);
    // The same star 1.5 units lower, painted first, shows below the light one as its shadow.
    c.Fill(Star({50.0f, 37.5f}, 10.5f, 4.6f, 5, -90.0f, 0.8f), kGoldDark);
    c.Fill(Star({50.0f, 36.0f}, 10.5f, 4.6f, 5, -90.0f, 0.8f), Hex(0xFFF4B8));
    c.Fill(Capsule({32.0f, 25.0f}, {34.5f, 44.0f}, 2.6f), kShine);
    Twinkle(c, {13.0f, 12.0f}, 7.0f);
    Twinkle(c, {89.0f, 60.0f}, 5.0f);
    Twinkle(c, {86.0f, 9.0f}, 4.0f);
}

// The balls are painted before the body, so the points overlap them, and the band after it, so it
// hides the body's lower edge. The gems come after the band they sit on.
void DrawCrown(Canvas& c) {
    const Shape body = RoundedPolygon({{20.0f, 68.0f},
                                       {12.0f, 32.0f},
                                       {33.0f, 49.0f},
                                       {50.0f, 24.0f},
                                       {67.0f, 49.0f},
                                       {88.0f, 32.0f},
                                       {80.0f, 68.0f}},
                                      2.0f);
    const Shape band = RoundedRect({50.0f, 71.0f}, {33.0f, 9.5f}, 3.5f);
    const Shape balls =
        Union({Circle({12.0f, 29.0f}, 5.5f), Circle({50.0f, 21.0f}, 6.5f), Circle({88.0f, 29.0f}, 5.5f)});

    Silhouette(c, Union({body, band, balls}));
    Part(c, balls, Paint::Radial({48.0f, 18.0f}, 8.0f, kGoldLight, kGold));
    Part(c, body, Paint::Linear({0.0f, 24.0f}, kGoldLight, {0.0f, 68.0f}, kGoldDark));
    // The far side of each point in shade.
    for (const std::vector<Vec2>& shade : {std::vector<Vec2>{{50.0f, 27.0f}, {64.0f, 49.0f}, {50.0f, 62.0f}},
                                           std::vector<Vec2>{{86.0f, 35.0f}, {79.0f, 64.0f}, {70.0f, 52.0f}},
                                           std::vector<Vec2>{{14.5f, 36.0f}, {30.0f, 50.0f}, {21.0f, 64.0f}}})
        c.Fill(Intersect(body, Polygon(shade)), kGoldDark.WithAlpha(0.45f));
    Part(c, RoundedPolygon({{50.0f, 39.0f}, {57.5f, 50.0f}, {50.0f, 60.0f}, {42.5f, 50.0f}}, 1.0f), kCyan);
    c.Fill(Circle({48.0f, 45.5f}, 1.8f), kShine);
    Part(c, band, Paint::Linear({0.0f, 62.0f}, kGold, {0.0f, 80.0f}, kGoldDark));
    // This gleam reaches down to y 66.6 and the red gem's line starts at 65.7, so the gems must be
    // drawn after it.
    c.Fill(Capsule({24.0f, 65.0f}, {76.0f, 65.0f}, 1.6f), kShine);
    // A stone set in the band: its centre, its radius and its fill.
    struct Gem {
        Vec2 at;
        float r;
        Color colour;
    };
    const Gem gems[] = {{{31.0f, 72.0f}, 4.0f, kBlue}, {{50.0f, 72.0f}, 5.0f, kRed}, {{69.0f, 72.0f}, 4.0f, kGreen}};
    for (const auto& [at, r, colour] : gems) {
        Part(c, Circle(at, r), colour, 1.3f);
        // The glint scales with the stone. For r = 5 it sits 1.75 up and left with a radius of
        // 1.6, so it stays inside the edge.
        c.Fill(Circle(at + Vec2{-r * 0.35f, -r * 0.35f}, r * 0.32f), kShine);
    }
    Twinkle(c, {12.0f, 10.0f}, 6.0f);
    Twinkle(c, {88.0f, 12.0f}, 4.5f);
    Twinkle(c, {90.0f, 88.0f}, 5.5f);
}

void DrawMedal(Canvas& c) {
    // The straps mirror each other about x 50 and cross above the disc. The left one is painted
    // second and so lies on top.
    const Shape leftStrap = RoundedPolygon({{21.0f, 5.0f}, {40.0f, 5.0f}, {61.0f, 50.0f}, {42.0f, 50.0f}}, 1.0f);
    const Shape rightStrap = RoundedPolygon({{79.0f, 5.0f}, {60.0f, 5.0f}, {39.0f, 50.0f}, {58.0f, 50.0f}}, 1.0f);
    const Vec2 centre{50.0f, 64.0f};
    const Shape disc = Circle(centre, 27.0f);
    const Shape loop = RoundedRect({50.0f, 37.0f}, {8.0f, 4.5f}, 2.0f);

    Silhouette(c, Union({leftStrap, rightStrap, disc, loop}));
    Part(c, rightStrap, Paint::Linear({0.0f, 5.0f}, Hex(0x5B95F0), {0.0f, 50.0f}, Hex(0x2C5FB8)));
    // The stripe runs from y 0 to 52, past both ends of the strap, and the intersection trims it
    // flush with the cloth.
    c.Fill(Intersect(rightStrap, Capsule({69.5f, 0.0f}, {46.0f, 52.0f}, 2.2f)), Grey(1.0f, 0.85f));
    Part(c, leftStrap, Paint::Linear({0.0f, 5.0f}, Hex(0xF0655C), {0.0f, 50.0f}, Hex(0xB8302A)));
    c.Fill(Intersect(leftStrap, Capsule({30.5f, 0.0f}, {54.0f, 52.0f}, 2.2f)), Grey(1.0f, 0.85f));
    // The loop spans y 32.5 to 41.5 and the disc begins at 37, so painting the disc next hides the
    // loop's lower half.
    Part(c, loop, kGoldDark);
    Part(c, disc, GoldPaint(disc.Bounds()));
    // A sunk face inside a raised rim: the face is lit from the other side.
    Part(c, Circle(centre, 20.0f), Paint::Linear({32.0f, 46.0f}, kGoldDark, {68.0f, 82.0f}, kGoldLight), 1.3f);
    c.Fill(Star({50.0f, 65.5f}, 13.0f, 6.0f, 5, -90.0f, 1.0f), kGoldDeep.WithAlpha(0.8f));
    Part(c, Star(centre, 13.0f, 6.0f, 5, -90.0f, 1.0f), Hex(0xFFF4B8), 1.2f);
    // The gleam covers radii 21.7 to 25.3, which keeps it on the raised rim between the sunk
    // face's line at 21.3 and the disc's edge at 27.
    c.Fill(Arc(centre, 23.5f, 195.0f, 250.0f, 1.8f), kShine);
    Twinkle(c, {14.0f, 60.0f}, 6.0f);
    Twinkle(c, {87.0f, 86.0f}, 5.0f);
    Twinkle(c, {86.0f, 44.0f}, 3.5f);
}

void DrawStars(Canvas& c) {
    // One star of the group; the tilt is in degrees, and positive leans to the right.
    struct StarPlace {
        Vec2 centre;
        float size, tilt;
    };
    // The order here is the painting order: the large star comes last so that it stands in front
    // of the two small ones.
    const StarPlace stars[] = {
        {{19.0f, 62.0f}, 17.0f, -14.0f}, {{81.0f, 62.0f}, 17.0f, 14.0f}, {{50.0f, 45.0f}, 31.0f, 0.0f}};
    std::vector<Shape> shapes;
    // Inner radius and corner rounding are shares of the size, so the stars keep the same
    // proportions: size 31 gives about 14.6 and 3.1. The first arm points up at -90, plus the
    // tilt.
    for (const StarPlace& s : stars)
        shapes.push_back(Star(s.centre, s.size, s.size * 0.47f, 5, -90.0f + s.tilt, s.size * 0.1f));
    Silhouette(c, Union(shapes));
    // `shapes[i]` was built from `stars[i]`, so one index serves both. Shade, inner star and glint
    // are measured from the star's centre and size; the first two also follow its tilt.
    for (size_t i = 0; i < shapes.size(); ++i) {
        const StarPlace& s = stars[i];
        // Using the star's own bounds fits the light and dark ends of the blend to its corners,
        // whatever its size.
        Part(c, shapes[i], GoldPaint(shapes[i].Bounds()));
        // The lower right half of every arm in shade, the upper left lit.
        c.Fill(Intersect(shapes[i], Rotated(HalfPlane(s.centre.y, true), s.centre, -35.0f + s.tilt)),
               kGoldDark.WithAlpha(0.5f));
        c.Fill(Star(s.centre + Vec2{0.0f, s.size * 0.05f}, s.size * 0.42f, s.size * 0.2f, 5, -90.0f + s.tilt,
                    s.size * 0.05f),
               kGoldLight.WithAlpha(0.9f));
        c.Fill(Circle(s.centre + Vec2{-s.size * 0.22f, -s.size * 0.3f}, s.size * 0.08f), kShine);
    }
    Twinkle(c, {12.0f, 24.0f}, 6.5f);
    Twinkle(c, {88.0f, 26.0f}, 5.0f);
    Twinkle(c, {50.0f, 90.0f}, 5.0f);
}

// The slot row, full of characters that do not match, under a red cross. The characters stand
// in the row's wells, behind its front edge.
void DrawFullRow(Canvas& c) {
    const Shape tray = RoundedRect({50.0f, 74.0f}, {45.5f, 15.0f}, 8.0f);
    // The front edge has the tray's width and ends at the same y 89, but starts at 74, so it
    // covers only the tray's lower half.
    const Shape front = RoundedRect({50.0f, 81.5f}, {45.5f, 7.5f}, 6.0f);
    // One colour per slot: the loops below run to 7 and index this array, so the two must change
    // together.
    const Color colours[] = {kRed, kBlue, kGreen, kYellow, kPurple, kOrange, kPink};
    // Slot 3 is the middle one at x 50; slots 0 and 6 land on 12.2 and 87.8. The pitch of 12.6
    // leaves 1 unit between bodies 11.6 wide, which their lines fill with ink.
    const auto slotX = [](int i) { return 50.0f + static_cast<float>(i - 3) * 12.6f; };
    const auto body = [](float x) { return Ellipse({x, 66.0f}, {5.8f, 9.5f}); };
    const auto head = [](float x) { return Circle({x, 51.5f}, 5.8f); };
    const Shape badge = Circle({50.0f, 22.0f}, 17.0f);
    // Everything is gathered first so that one outline goes round the tray, the characters and the
    // badge, with none of it painted over a finished part.
    std::vector<Shape> figures{tray, badge};
    for (int i = 0; i < 7; ++i) {
        figures.push_back(body(slotX(i)));
        figures.push_back(head(slotX(i)));
    }
    Silhouette(c, Union(figures));

    Part(c, tray, Hex(0x3A3F5C));
    for (int i = 0; i < 7; ++i) c.Fill(RoundedRect({slotX(i), 72.0f}, {5.6f, 10.0f}, 3.5f), Hex(0x262A40));
    for (int i = 0; i < 7; ++i) {
        const float x = slotX(i);
        // Both shades come from the slot's colour, 30% of the way to white and 25% to black. Red's
        // own 0.898 in the red channel becomes 0.929 and 0.674.
        const Color lit = Mix(colours[i], Grey(1.0f), 0.3f), dark = Mix(colours[i], Hex(0x000000), 0.25f);
        Part(c, body(x), Paint::Linear({x - 5.0f, 58.0f}, lit, {x + 5.0f, 76.0f}, dark), 1.2f);
        // The head overlaps the body by 0.8 units and is painted second, which joins them without
        // a gap.
        Part(c, head(x), Paint::Radial({x - 1.8f, 49.5f}, 7.0f, lit, colours[i]), 1.2f);
        // Worried eyes, looking down at the full row.
        c.Fill(Ellipse({x - 2.0f, 52.5f}, {1.0f, 1.3f}), kInk);
        c.Fill(Ellipse({x + 2.0f, 52.5f}, {1.0f, 1.3f}), kInk);
        c.Fill(Circle({x - 2.4f, 48.6f}, 1.2f), kShine);
    }
    // The bodies reach down to y 75.5 and this edge begins at 74, so painting it after them makes
    // the characters stand inside the tray.
    Part(c, front, Paint::Linear({0.0f, 74.0f}, Hex(0x7C84AA), {0.0f, 89.0f}, Hex(0x50577A)));
    c.Fill(Capsule({11.0f, 76.5f}, {89.0f, 76.5f}, 1.0f), Grey(1.0f, 0.3f));

    Part(c, badge, Paint::Linear({0.0f, 5.0f}, Hex(0xF0655C), {0.0f, 39.0f}, Hex(0xC22F28)));
    const Shape cross =
        Union(Capsule({43.0f, 15.0f}, {57.0f, 29.0f}, 3.4f), Capsule({57.0f, 15.0f}, {43.0f, 29.0f}, 3.4f));
    c.Fill(cross, Grey(1.0f));
    c.Fill(Arc({50.0f, 22.0f}, 13.5f, 200.0f, 250.0f, 1.5f), kShine);
}

void DrawCoin(Canvas& c) {
    const Vec2 centre{50.0f, 47.0f};
    // The coin's thickness is a second disc of the same radius, 5 units lower. The face covers all
    // of it but a crescent along the bottom.
    const Shape edge = Circle({50.0f, 52.0f}, 41.0f);
    const Shape face = Circle(centre, 41.0f);
    // The outline is taken round both discs together, since the lower one sticks out below the
    // face.
    Silhouette(c, Union(edge, face), 3.5f);
    c.Fill(edge, Paint::Linear({10.0f, 52.0f}, kGoldDark, {90.0f, 52.0f}, kGoldDeep));
    Part(c, face, GoldPaint(face.Bounds()), 1.8f);
    c.Fill(Outline(Circle(centre, 30.0f), 2.4f), kGoldDark);
    c.Fill(Star(centre + Vec2{0.0f, 2.2f}, 18.0f, 8.0f, 5, -90.0f, 1.5f), kGoldDark);
    c.Fill(Star(centre, 18.0f, 8.0f, 5, -90.0f, 1.5f), Hex(0xFFF1A8));
    // Its band runs from radius 32.9 to 38.1, between the ring at 30 and the face's edge at 41.
    c.Fill(Arc(centre, 35.5f, 200.0f, 248.0f, 2.6f), kShine);
}

// A tiny, repeatable random sequence: the confetti falls the same way every time.
class Dice {
public:
    // The seed must not be zero: shifting and xoring zero gives zero again, so every number would
    // be 0.
    explicit Dice(uint32_t seed) : _state(seed) {}
    float Next() {  // 0..1
        // The commas keep the three steps in order, each working on the result of the one before.
        _state ^= _state << 13, _state ^= _state >> 17, _state ^= _state << 5;
        // The largest remainder is 99999, so the result stays below 1. The index calculations in
        // the confetti count on that.
        return static_cast<float>(_state % 100000u) / 100000.0f;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    uint32_t _state;
};

// Confetti on a jittered grid so the pieces spread evenly; the tile repeats edge to edge.
void DrawConfetti(Canvas& c) {
    // The 9 in the colour pick below is this array's length; a colour added here is not used until
    // both numbers there change too.
    const Color colours[] = {kRed, kBlue, kGreen, kYellow, kPurple, kOrange, kPink, kCyan, kGold};
    constexpr int kGrid = 5;
    constexpr float kCell = 100.0f / kGrid;
    // A fixed seed makes the tile reproducible. Each piece takes five numbers in turn: x, y,
    // colour, turn and kind. One more or fewer draw changes all the pieces after it.
    Dice dice(20240611u);
    for (int row = 0; row < kGrid; ++row)
        for (int column = 0; column < kGrid; ++column) {
            // The jitter keeps each centre in the middle half of its cell of 20 units: column 0
            // gives x from 5 to 15. Centres in neighbouring cells are therefore at least 10 apart.
            // Braces also fix the order, x before y.
            const Vec2 at{(static_cast<float>(column) + dice.Range(0.25f, 0.75f)) * kCell,
                          (static_cast<float>(row) + dice.Range(0.25f, 0.75f)) * kCell};
            // A draw of 0.5 gives 4.5, cut to index 4, which is purple.
            const Color colour = colours[static_cast<int>(dice.Next() * 9.0f) % 9];
            const float turn = dice.Range(0.0f, 360.0f);
            Shape piece = Circle(at, 2.6f);
            // Each of the four kinds gets a quarter of the range; 0.8 gives 3, the ribbon.
            switch (static_cast<int>(dice.Next() * 4.0f) % 4) {
                case 0:  // a paper strip
                    piece = Rotated(RoundedRect(at, {1.9f, 5.0f}, 1.0f), at, turn);
                    break;
                case 1:  // a square
                    piece = Rotated(RoundedRect(at, {3.0f, 3.0f}, 0.8f), at, turn);
                    break;
                case 2:  // a triangle
                    piece = Rotated(
                        RoundedPolygon({at + Vec2{0.0f, -4.0f}, at + Vec2{3.6f, 2.6f}, at + Vec2{-3.6f, 2.6f}}, 0.8f),
                        at, turn);
                    break;
                default:  // a curl of ribbon
                    // The arc's centre lies 3 units below the piece's point, so the curl itself
                    // passes close to that point and turning it does not carry it out of its
                    // place.
                    piece = Rotated(Arc(at + Vec2{0.0f, 3.0f}, 4.5f, 215.0f, 325.0f, 1.3f), at, turn);
                    break;
            }
            c.Fill(piece, colour);
        }
}

// The defaults suit the end pages' pictures; the confetti and the coin pass their own size, and
// the confetti its own kind.
SpriteRecipe Picture(const char* name, void (*draw)(Canvas&), int size = kPictureSize,
                     SpriteKind kind = SpriteKind::Colour) {
    return {name, size, size, 100.0f, kind, draw};
}

}  // namespace

std::vector<SpriteRecipe> PictureSprites() {
    using namespace _LMR;
    return {
        Picture(UiSprites::kWinPictureTrophy, &DrawTrophy),
        Picture(UiSprites::kWinPictureCrown, &DrawCrown),
        Picture(UiSprites::kWinPictureMedal, &DrawMedal),
        Picture(UiSprites::kWinPictureStars, &DrawStars),
        Picture(UiSprites::kLosePicture, &DrawFullRow),
        Picture(UiSprites::kConfettiPattern, &DrawConfetti, kPatternSize, SpriteKind::Pattern),
        Picture(HomeSprites::kCoin, &DrawCoin, kCoinSize),
    };
}

}  // namespace spritegen
