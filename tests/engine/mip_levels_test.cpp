// The smaller levels of a picture, made on the CPU for smooth minification.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/MipLevels.h"

using engine::HalveRgba;
using engine::MipLevel;
using engine::MipLevelsBelow;

namespace {

// Fills the picture row by row with four bytes per pixel, the order Texel reads back. The callback
// is a plain function pointer, so only lambdas without captures can be passed.
std::vector<uint8_t> Picture(int width, int height, uint8_t (*value)(int x, int y, int c)) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c) rgba.push_back(value(x, y, c));
    return rgba;
}

uint8_t Texel(const MipLevel& level, int x, int y, int c) {
    return level.rgba[static_cast<size_t>((y * level.width + x) * 4 + c)];
}

TEST(MipLevelsTest, EachPixelIsTheRoundedAverageOfTheTwoByTwoItCovers) {
    // Rows from the top: 0 10 / 20 31 in the red channel, the other channels apart from it.
    const std::vector<uint8_t> src = {0,  100, 200, 255, 10, 100, 200, 255,  //
                                      20, 100, 200, 0,   31, 101, 201, 0};
    const MipLevel half = HalveRgba(src.data(), 2, 2);
    ASSERT_EQ(half.width, 1);
    ASSERT_EQ(half.height, 1);
    // The bottom row has alpha 0 yet its red counts in full. Weighting by alpha would give (0 +
    // 10) / 2 = 5 instead.
    EXPECT_EQ(Texel(half, 0, 0, 0), 15) << "61 / 4 rounds to 15";
    // 401 / 4 is 100.25, which rounds down. Blue does likewise with 801 / 4.
    EXPECT_EQ(Texel(half, 0, 0, 1), 100);
    EXPECT_EQ(Texel(half, 0, 0, 2), 200);
    // 127.5 is the case that tells rounding from truncation, which would give 127.
    EXPECT_EQ(Texel(half, 0, 0, 3), 128) << "510 / 4 rounds up";

    // A wider picture keeps its left and right halves apart.
    const std::vector<uint8_t> stripes = Picture(4, 2, [](int x, int, int) { return uint8_t(x < 2 ? 0 : 255); });
    const MipLevel narrow = HalveRgba(stripes.data(), 4, 2);
    ASSERT_EQ(narrow.width, 2);
    EXPECT_EQ(Texel(narrow, 0, 0, 0), 0);
    EXPECT_EQ(Texel(narrow, 1, 0, 3), 255);
}

TEST(MipLevelsTest, OddAndThinPicturesHalveDownToOnePixel) {
    // Each side is halved and rounded down but never below 1, so 5x3 goes to 2x1 and then 1x1. A
    // 1x1 source has no levels below it.
    struct Case {
        int width, height;
        std::vector<std::pair<int, int>> sizes;
    };
    for (const Case& c : {Case{256, 64, {{128, 32}, {64, 16}, {32, 8}, {16, 4}, {8, 2}, {4, 1}, {2, 1}, {1, 1}}},
                          Case{5, 3, {{2, 1}, {1, 1}}}, Case{1, 4, {{1, 2}, {1, 1}}}, Case{1, 1, {}}}) {
        const std::vector<uint8_t> src = Picture(c.width, c.height, [](int, int, int) { return uint8_t(7); });
        const std::vector<MipLevel> levels = MipLevelsBelow(src.data(), c.width, c.height);
        // Must stop the test on a mismatch, because the loop below indexes the expected sizes by
        // level.
        ASSERT_EQ(levels.size(), c.sizes.size()) << c.width << "x" << c.height;
        for (size_t i = 0; i < levels.size(); ++i) {
            // Entry 0 is already the half-size picture, as the source itself is not in the result.
            EXPECT_EQ(levels[i].width, c.sizes[i].first) << c.width << "x" << c.height << " level " << i + 1;
            EXPECT_EQ(levels[i].height, c.sizes[i].second) << c.width << "x" << c.height << " level " << i + 1;
            EXPECT_EQ(levels[i].rgba.size(), static_cast<size_t>(levels[i].width * levels[i].height * 4));
            // For one-pixel-wide or one-pixel-high sources this also shows that the absent
            // neighbour is not averaged in as zero.
            for (uint8_t v : levels[i].rgba) ASSERT_EQ(v, 7) << "a flat picture stays flat";
        }
    }
    // The odd last column of a 3x1 picture is left out: 0 0 90 gives the average of 0 and 0.
    const std::vector<uint8_t> three = Picture(3, 1, [](int x, int, int) { return uint8_t(x == 2 ? 90 : 0); });
    const MipLevel one = HalveRgba(three.data(), 3, 1);
    ASSERT_EQ(one.width, 1);
    // Averaging all three columns would have given 30.
    EXPECT_EQ(Texel(one, 0, 0, 0), 0);
}

}  // namespace
