// The interface's pictures in assets/sprites: every name the interface asks for is there, decodes,
// has the size and the look its use needs (white icons to tint, coloured end-page pictures, a
// clear border so a repeating texture does not bleed one edge into the other).
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "framework/ui/HomeSprites.h"
#include "framework/ui/UiSprites.h"

namespace {

using namespace _LMR;

// The value picks the checks a picture gets. The size-and-look test switches on it for colour, and
// the shape test uses it to choose between extent limits and share limits. Pattern is left out of
// the border check and of the extent limits, so a new value needs a decision in both tests.
enum class Look {
    WhiteIcon,   // white silhouette, tinted by the interface
    WhiteShape,  // white button, panel or disc, tinted
    GreyCard,    // a tinted card shaded with greys
    Picture,     // full colour
    Pattern,     // full colour, repeats edge to edge
};

// One row of the table that the tests below walk: the name without folder or extension, the exact
// pixel size, and the look that selects the checks.
struct Expected {
    std::string name;
    int width, height;
    Look look;
};

// The list is built on the first call and kept, so each call returns the same vector. The first
// test relies on that when it takes begin() and end() from two separate calls. It holds 8 rows
// written out, 14 icons and 14 pictures, 36 in all.
const std::vector<Expected>& ExpectedSprites() {
    static const std::vector<Expected> all = [] {
        std::vector<Expected> list = {
            {UiSprites::kRoundedPanel, 256, 256, Look::WhiteShape}, {UiSprites::kPill, 512, 128, Look::WhiteShape},
            {UiSprites::kCircle, 256, 256, Look::WhiteShape},       {HomeSprites::kCell, 512, 152, Look::GreyCard},
            {HomeSprites::kCellSelected, 512, 152, Look::GreyCard}, {HomeSprites::kCellRim, 512, 152, Look::WhiteShape},
            {UiSprites::kConfettiPattern, 256, 256, Look::Pattern}, {HomeSprites::kCoin, 128, 128, Look::Picture},
        };
        // Icons share one size and look, so a new icon needs just its name here. A name added to a
        // kAll list but not to this table fails the first test.
        for (const char* icon :
             {UiSprites::kIconSettings, UiSprites::kIconRestart, UiSprites::kIconHome, UiSprites::kIconClose,
              UiSprites::kIconMusic, UiSprites::kIconSound, UiSprites::kIconHapticsOn, UiSprites::kIconHapticsOff,
              UiSprites::kIconHardLevel, UiSprites::kIconArrowUp, HomeSprites::kIconLevels, HomeSprites::kIconPlay,
              HomeSprites::kIconRules, UiSprites::kIconHint})
            list.push_back({icon, 128, 128, Look::WhiteIcon});
        for (const char* picture :
             {UiSprites::kWinPictureTrophy, UiSprites::kWinPictureCrown, UiSprites::kWinPictureMedal,
              UiSprites::kWinPictureStars, UiSprites::kWinEmojiHappy, UiSprites::kWinEmojiCool,
              UiSprites::kWinEmojiLove, UiSprites::kWinEmojiWow, UiSprites::kLosePicture, HomeSprites::kRulesTap,
              HomeSprites::kRulesMatch, HomeSprites::kRulesBox, HomeSprites::kRulesPipe, HomeSprites::kRulesWall})
            list.push_back({picture, 256, 256, Look::Picture});
        return list;
    }();
    return all;
}

// A decoded picture held as rows from the top, four bytes a pixel, alpha last. A default one is
// empty, and Load fills it.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    // The caller keeps x and y inside the picture. In a picture 128 wide, pixel (3, 2) starts at
    // byte (2 * 128 + 3) * 4 = 1036.
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    template <typename F>
    bool Any(F f) const {
        // Stops at the first pixel that matches; a picture without pixels gives false.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (f(At(x, y))) return true;
        return false;
    }
    template <typename F>
    bool All(F f) const {
        // Every pixel passes when none fails, so the scan ends at the first failure and an empty
        // picture gives true.
        return !Any([&](const uint8_t* p) { return !f(p); });
    }
};

// SP_ASSETS_DIR must come from the build as a string literal; names carry neither folder nor
// extension.
std::string PathOf(const std::string& name) { return std::string(SP_ASSETS_DIR) + "/sprites/" + name + ".png"; }

// Decoded as the game's texture store decodes it: four channels.
bool Load(const std::string& name, Picture& out) {
    // Receives the channel count stored in the file, which is not used: the last argument of 4
    // makes stb_image deliver RGBA whatever the file holds.
    int channels = 0;
    // stb_image allocates the pixels, so they must go back through stbi_image_free; the deleter
    // does that on each way out and is not run for a null pointer.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load(PathOf(name).c_str(), &out.width, &out.height, &channels, 4), stbi_image_free);
    if (!pixels) return false;
    // Copies the pixels before the buffer is freed. A 256 by 256 picture takes 256 * 256 * 4 =
    // 262144 bytes.
    out.rgba.assign(pixels.get(), pixels.get() + static_cast<size_t>(out.width) * out.height * 4);
    return true;
}

// True for any alpha above zero, so even the faintest pixel of a soft edge has to pass the colour
// checks. The extent and share functions use a stricter limit, alpha above 127.
bool Opaque(const uint8_t* p) { return p[3] > 0; }
bool White(const uint8_t* p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; }
bool Grey(const uint8_t* p) { return p[0] == p[1] && p[1] == p[2]; }
// Clearly coloured: its channels far apart.
bool Coloured(const uint8_t* p) {
    // The bytes widen to int before the subtraction. (255, 200, 170) spreads over 85 and counts as
    // coloured; (255, 200, 180) spreads over 75 and does not.
    return p[3] > 200 && std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 80;
}

// Looks at the outermost row or column on all four sides, where even an alpha of 1 fails. Corners
// are read twice, which does no harm.
bool BorderIsClear(const Picture& pic) {
    for (int x = 0; x < pic.width; ++x)
        if (pic.At(x, 0)[3] != 0 || pic.At(x, pic.height - 1)[3] != 0) return false;
    for (int y = 0; y < pic.height; ++y)
        if (pic.At(0, y)[3] != 0 || pic.At(pic.width - 1, y)[3] != 0) return false;
    return true;
}

// The box round every visible pixel, as a share of the picture's size.
void OpaqueExtent(const Picture& pic, float& wide, float& high) {
    // The box starts inside out, so the first visible pixel sets all four sides. If none is found,
    // x1 stays below x0 and both shares come out as zero.
    int x0 = pic.width, y0 = pic.height, x1 = -1, y1 = -1;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x)
            if (pic.At(x, y)[3] > 127)
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    // The 1 is added because both end columns belong to the box: columns 4 to 507 of 512 are 504
    // wide, a share of 0.984.
    wide = x1 < x0 ? 0.0f : static_cast<float>(x1 - x0 + 1) / pic.width;
    high = y1 < y0 ? 0.0f : static_cast<float>(y1 - y0 + 1) / pic.height;
}

float ShareOpaque(const Picture& pic) {
    // Each comparison adds 0 or 1, so n counts the pixels that are more than half opaque.
    size_t n = 0;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) n += pic.At(x, y)[3] > 127;
    return static_cast<float>(n) / (static_cast<float>(pic.width) * pic.height);
}

TEST(SpritesTest, EveryNameTheInterfaceAsksForHasAPictureThatDecodesWithSomethingVisible) {
    // Joins the two name lists, so a picture added to either is covered without touching this
    // test.
    std::vector<std::string_view> names(UiSprites::kAll.begin(), UiSprites::kAll.end());
    names.insert(names.end(), HomeSprites::kAll.begin(), HomeSprites::kAll.end());
    for (std::string_view name : names) {
        SCOPED_TRACE(std::string(name));
        Picture pic;
        // Ends the whole test at the first picture that fails to load, since the checks after it
        // need pixels.
        ASSERT_TRUE(Load(std::string(name), pic)) << PathOf(std::string(name)) << ": " << stbi_failure_reason();
        EXPECT_GT(pic.width, 0);
        EXPECT_TRUE(pic.Any([](const uint8_t* p) { return p[3] == 255; })) << "nothing fully visible";
        // Every listed name is also checked for its size and look below.
        EXPECT_TRUE(std::any_of(ExpectedSprites().begin(), ExpectedSprites().end(), [&](const Expected& e) {
            // Ties the name lists to the table: without a row there, a picture would skip the size
            // and look tests unnoticed.
            return e.name == name;
        })) << "no expected size and look for this picture";
    }
}

TEST(SpritesTest, EachPictureHasTheSizeAndTheLookOfItsUse) {
    for (const Expected& e : ExpectedSprites()) {
        SCOPED_TRACE(e.name);
        Picture pic;
        ASSERT_TRUE(Load(e.name, pic));
        EXPECT_EQ(pic.width, e.width);
        EXPECT_EQ(pic.height, e.height);
        // A pattern repeats edge to edge, so its pieces may cross the border.
        if (e.look != Look::Pattern) {
            EXPECT_TRUE(BorderIsClear(pic)) << "touches its edge: it would bleed when repeated";
        }
        switch (e.look) {
            case Look::WhiteIcon:
            case Look::WhiteShape:
                // Tinting multiplies: anything not white would come out darker than the tint.
                EXPECT_TRUE(pic.All([](const uint8_t* p) { return !Opaque(p) || White(p); }))
                    << "not white where visible";
                break;
            case Look::GreyCard:
                // White passes too, as its three channels are equal.
                EXPECT_TRUE(pic.All([](const uint8_t* p) { return !Opaque(p) || Grey(p); }))
                    << "a colour in a tinted card";
                break;
            case Look::Picture:
            case Look::Pattern:
                // One clearly coloured pixel is enough, so this catches a picture that lost its
                // colour altogether, not one that is merely pale.
                EXPECT_TRUE(pic.Any(Coloured)) << "no colour in a full-colour picture";
                break;
        }
    }
}

// Filled edge to edge by the shape: a stretched button or panel keeps its full size.
TEST(SpritesTest, ShapesFillTheirPictureAndIconsAreBigEnoughToReadOnAButton) {
    for (const Expected& e : ExpectedSprites()) {
        SCOPED_TRACE(e.name);
        Picture pic;
        ASSERT_TRUE(Load(e.name, pic));
        float wide = 0.0f, high = 0.0f;
        OpaqueExtent(pic, wide, high);
        if (e.look == Look::WhiteShape || e.look == Look::GreyCard) {
            // A clear border already costs two columns and two rows: at most 510 of 512 columns
            // (0.996) and 150 of 152 rows (0.987) can be filled, so the limits leave room for just
            // a few more clear pixels.
            EXPECT_GT(wide, 0.97f);
            EXPECT_GT(high, 0.95f);
        } else if (e.look == Look::WhiteIcon || e.look == Look::Picture) {
            // The longer side decides, so a narrow or flat drawing passes on one direction alone.
            // For a 128 pixel icon it must span at least 90 pixels, as 0.7 * 128 is 89.6.
            EXPECT_GT(std::max(wide, high), 0.7f) << "drawn too small for its picture";
            const float share = ShareOpaque(pic);
            EXPECT_GT(share, 0.12f) << "too thin to read";
            EXPECT_LT(share, 0.85f) << "a block rather than a shape";
        }
    }
}

TEST(SpritesTest, TheConfettiLeavesTheBoardVisibleBetweenItsPieces) {
    Picture pic;
    ASSERT_TRUE(Load(UiSprites::kConfettiPattern, pic));
    const float share = ShareOpaque(pic);
    // The lower limit catches a nearly empty pattern and the upper one a pattern that hides the
    // board. Of 65536 pixels, at least 1311 and at most 26214 may be visible.
    EXPECT_GT(share, 0.02f);
    EXPECT_LT(share, 0.4f);
}

TEST(SpritesTest, TheSelectedLevelCardHasARimBrighterThanAnyPartOfAPlainCard) {
    Picture plain, selected;
    ASSERT_TRUE(Load(HomeSprites::kCell, plain));
    ASSERT_TRUE(Load(HomeSprites::kCellSelected, selected));
    // Reads the red channel alone, which stands for brightness because the look test holds both
    // cards to grey. Pixels that are not fully opaque are skipped, so a soft edge does not set the
    // result.
    const auto brightest = [](const Picture& pic) {
        int best = 0;
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x)
                if (pic.At(x, y)[3] == 255) best = std::max(best, static_cast<int>(pic.At(x, y)[0]));
        return best;
    };
    // The gap must be more than 20 steps of 255: if the plain card peaks at 200, the selected one
    // has to reach 221.
    EXPECT_GT(brightest(selected), brightest(plain) + 20);
    // The rim runs along the card's edge: brightest a few pixels in from the left, mid-height.
    const int y = selected.height / 2;
    // The match is exact, so column 6 of row 76 must hold the card's top value; moving or
    // softening the rim in the drawing means choosing this column again.
    EXPECT_EQ(selected.At(6, y)[0], brightest(selected));
}

// No two names share one drawing (haptics on and off, the four emojis...).
TEST(SpritesTest, EveryPictureIsADifferentDrawing) {
    // Keyed by the pixel bytes, so two files that are compressed differently but decode alike
    // still count as the same drawing.
    std::map<std::vector<uint8_t>, std::string> seen;
    for (const Expected& e : ExpectedSprites()) {
        Picture pic;
        ASSERT_TRUE(Load(e.name, pic)) << e.name;
        // emplace leaves an existing entry alone, so on a repeat the iterator points at the
        // earlier picture and the message can name both.
        auto [it, added] = seen.emplace(pic.rgba, e.name);
        EXPECT_TRUE(added) << e.name << " is the same picture as " << it->second;
    }
}

}  // namespace
