// Vibration presets as SDL rumbles.
#include <gtest/gtest.h>

#include "engine/platform/SdlHaptics.h"

using namespace engine;

namespace {

TEST(SdlHapticsTest, ImpactsGrowFromLightToHeavyAndEveryPresetIsFelt) {
    EXPECT_LT(RumbleFor(HapticPreset::LightImpact).strength, RumbleFor(HapticPreset::MediumImpact).strength);
    EXPECT_LT(RumbleFor(HapticPreset::MediumImpact).strength, RumbleFor(HapticPreset::HeavyImpact).strength);
    // Zero is excluded for both strength and length, since such a rumble could not be felt, while
    // exactly 1.0 and exactly 100 milliseconds still pass.
    for (HapticPreset preset : kAllHapticPresets) {
        Rumble rumble = RumbleFor(preset);
        EXPECT_GT(rumble.strength, 0.0f) << ToString(preset);
        EXPECT_LE(rumble.strength, 1.0f) << ToString(preset);
        EXPECT_GT(rumble.milliseconds, 0) << ToString(preset);
        EXPECT_LE(rumble.milliseconds, 100) << ToString(preset);
    }
}

TEST(SdlHapticsTest, EmphasisFollowsAmplitudeAndShortensWithFrequency) {
    EXPECT_FLOAT_EQ(RumbleForEmphasis(0.4f, 0.5f).strength, 0.4f);
    EXPECT_GT(RumbleForEmphasis(1.0f, 0.0f).milliseconds, RumbleForEmphasis(1.0f, 1.0f).milliseconds);
    // An amplitude of 3.0 must come out as strength 1.0, so input above the range is capped.
    EXPECT_FLOAT_EQ(RumbleForEmphasis(3.0f, 0.5f).strength, 1.0f);
    // Shortening with frequency must stop above zero, even at 9.0.
    EXPECT_GT(RumbleForEmphasis(1.0f, 9.0f).milliseconds, 0);
}

}  // namespace
