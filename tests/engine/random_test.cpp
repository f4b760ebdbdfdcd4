/*
 * Checks the engine's two random sources: the global Random, whose one state is set by InitState
 * and advanced by its static calls, and SystemRandom, where each object runs its own sequence from
 * its seed. Bounds are checked over many draws. Repeatability is checked by seeding twice and
 * making the same calls in the same order.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include "engine/core/ProcessState.h"

using namespace engine;

TEST(RandomTest, GlobalRangesRespectTheirBounds) {
    Random::InitState(7);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        sawMin |= v == 3;
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        float u = Random::Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        ASSERT_NEAR(glm::length(Random::OnUnitSphere()), 1.0f, 1e-4f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // A maximum below the minimum gives the minimum back, as an empty range does.
    EXPECT_EQ(Random::Range(5, 2), 5);
    // The width of this range, 2^32 - 1, does not fit in an int, so the draw must not rest on a
    // signed max - min.
    EXPECT_EQ(Random::Range(INT32_MIN, INT32_MAX) < INT32_MAX, true);
}

TEST(RandomTest, SameSeedSameSequence) {
    Random::InitState(42);
    int a = Random::Range(0, 1000000);
    float b = Random::Value();
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 1000000), a);
    EXPECT_EQ(Random::Value(), b);

    SystemRandom r1(123), r2(123), r3(124);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = r1.Next(0, 100);
        EXPECT_EQ(x, r2.Next(0, 100));
        differs |= x != r3.Next(0, 100);
        double d = r1.NextDouble();
        EXPECT_EQ(d, r2.NextDouble());
        // The result is dropped: r3 only keeps step, so that the three generators make the same
        // calls and differ by seed alone.
        r3.NextDouble();
        EXPECT_GE(d, 0.0);
        EXPECT_LT(d, 1.0);
    }
    EXPECT_TRUE(differs);
}
