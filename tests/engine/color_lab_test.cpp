// Colour maths: L*a*b* round trips, CIEDE2000 against published reference pairs, luminance, and a
// shift of lightness and chroma that keeps the hue.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/ColorLab.h"

using namespace engine;

namespace {

// Feeds known colours through the conversions and compares the results, with a tolerance suited to
// each quantity. DeltaE2000 is held against tabulated distances, ToLab and FromLab against known
// values and each other, and the scaling by converting its result back to Lab. Lab stores neither
// hue nor chroma, so the cases derive them from the (a, b) pair: its angle is the hue, its length
// the chroma.
struct PairCase {
    Lab x, y;
    float expected;
};

// Pairs from Sharma, Wu and Dalal's CIEDE2000 test data (hue wrap-round, neutral, large differences).
TEST(ColorLabTest, DeltaE2000MatchesTheReferencePairs) {
    const PairCase cases[] = {
        {{50.0f, 2.6772f, -79.7751f}, {50.0f, 0.0f, -82.7485f}, 2.0425f},
        {{50.0f, 0.0f, 0.0f}, {50.0f, -1.0f, 2.0f}, 2.3669f},
        {{50.0f, 2.5f, 0.0f}, {73.0f, 25.0f, -18.0f}, 27.1492f},
        {{50.0f, 2.5f, 0.0f}, {61.0f, -5.0f, 29.0f}, 22.8977f},
        {{50.0f, 2.5f, 0.0f}, {56.0f, -27.0f, -3.0f}, 31.9030f},
        {{50.0f, 2.5f, 0.0f}, {58.0f, 24.0f, 15.0f}, 19.4535f},
    };
    for (const PairCase& c : cases) {
        EXPECT_NEAR(DeltaE2000(c.x, c.y), c.expected, 1e-3f);
        EXPECT_NEAR(DeltaE2000(c.y, c.x), c.expected, 1e-3f) << "symmetric";
    }
    // Equal colours must give exactly zero, so there is no tolerance here.
    EXPECT_EQ(DeltaE2000({40.0f, 10.0f, -20.0f}, {40.0f, 10.0f, -20.0f}), 0.0f);
}

TEST(ColorLabTest, SrgbRoundTripsThroughLabAndWhiteAndBlackSitAtTheEnds) {
    const Lab white = ToLab(Color::White());
    EXPECT_NEAR(white.L, 100.0f, 0.01f);
    EXPECT_NEAR(white.a, 0.0f, 0.01f);
    EXPECT_NEAR(white.b, 0.0f, 0.01f);
    EXPECT_NEAR(ToLab(Color::Black()).L, 0.0f, 0.01f);
    // Pure red's published L*a*b*.
    const Lab red = ToLab(Color(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(red.L, 53.24f, 0.05f);
    EXPECT_NEAR(red.a, 80.09f, 0.1f);
    EXPECT_NEAR(red.b, 67.20f, 0.1f);
    // These colours lie inside sRGB, so FromLab has no need to reduce their chroma and they come
    // back unchanged.
    for (const Color c : {Color(0.9f, 0.3f, 0.25f), Color(0.1f, 0.45f, 0.7f), Color(0.95f, 0.85f, 0.3f)}) {
        const Color back = FromLab(ToLab(c));
        EXPECT_NEAR(back.r, c.r, 1e-3f);
        EXPECT_NEAR(back.g, c.g, 1e-3f);
        EXPECT_NEAR(back.b, c.b, 1e-3f);
    }
}

TEST(ColorLabTest, AColourOutsideSrgbKeepsItsLightnessAndHueAndLosesChroma) {
    const Lab wanted{60.0f, -120.0f, 90.0f};  // greener than any screen shows
    const Color shown = FromLab(wanted);
    const Lab got = ToLab(shown);
    EXPECT_NEAR(got.L, wanted.L, 0.3f);
    EXPECT_NEAR(std::atan2(got.b, got.a), std::atan2(wanted.b, wanted.a), 0.01f);
    // The wanted chroma is hypot(-120, 90) = 150, more than sRGB can show at this lightness and
    // hue.
    EXPECT_LT(std::hypot(got.a, got.b), std::hypot(wanted.a, wanted.b));
    for (float channel : {shown.r, shown.g, shown.b}) {
        EXPECT_GE(channel, 0.0f);
        EXPECT_LE(channel, 1.0f);
    }
}

TEST(ColorLabTest, RelativeLuminanceWeighsGreenMostAndBlueLeast) {
    EXPECT_NEAR(RelativeLuminance(Color::White()), 1.0f, 1e-4f);
    EXPECT_NEAR(RelativeLuminance(Color(1, 0, 0)), 0.2127f, 1e-3f);
    EXPECT_NEAR(RelativeLuminance(Color(0, 1, 0)), 0.7152f, 1e-3f);
    EXPECT_NEAR(RelativeLuminance(Color(0, 0, 1)), 0.0722f, 1e-3f);
    // Luminance is weighed on linear light: sRGB 0.5 is about 0.214 once linear, and for a grey
    // the three weights add up to 1.
    EXPECT_NEAR(RelativeLuminance(Color(0.5f, 0.5f, 0.5f)), 0.214f, 1e-3f);
}

TEST(ColorLabTest, ShiftingLightnessAndChromaKeepsTheHue) {
    for (const Color c : {Color(0.99f, 0.89f, 0.31f), Color(0.0f, 0.44f, 0.73f), Color(0.89f, 0.09f, 0.23f)}) {
        const Lab before = ToLab(c);
        const Color dimmed = ScaleLightnessAndChroma(c, 0.85f, 0.6f);
        const Lab after = ToLab(dimmed);
        EXPECT_NEAR(after.L, before.L * 0.85f, 0.3f);
        EXPECT_NEAR(std::hypot(after.a, after.b), 0.6f * std::hypot(before.a, before.b), 0.5f);
        // Scaling a and b by the same factor shortens the vector without turning it, so the angle
        // must stay.
        EXPECT_NEAR(std::atan2(after.b, after.a), std::atan2(before.b, before.a), 0.02f);
        // Here a is the colour's alpha, not the Lab axis of the same name.
        EXPECT_EQ(dimmed.a, c.a);
    }
}

}  // namespace
