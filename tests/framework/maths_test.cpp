/*
 * Checks scalar-to-vector conversions, component-wise vector operations, float comparison, range
 * mapping, flooring and the helpers that move a transform. The vector operations run from a table:
 * a row pairs a value-returning call with its in-place twin, and one test body feeds both the same
 * input and compares them with the same result. Number helpers are tested with short case lists
 * that include limits, NaN and logged errors. The transform tests share a fixture with a child
 * under a moved, turned and scaled parent, so an offset applied in local space would give a wrong
 * world position.
 */
#include "framework/utils/Maths.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "support/GlmPrinters.h"

namespace {

using _LMR::Maths;
using engine::Int2;
using engine::Int3;
using engine::Vec2;
using engine::Vec3;

TEST(MathsTest, ScalarConversions) {
    EXPECT_EQ(Maths::ToVector2(1.5f), Vec2(1.5f, 1.5f));
    EXPECT_EQ(Maths::ToVector3(-2.0f), Vec3(-2.0f, -2.0f, -2.0f));
    EXPECT_EQ(Maths::ToVector2Int(3), Int2(3, 3));
    EXPECT_EQ(Maths::ToVector3Int(-4), Int3(-4, -4, -4));
}

// Every value operation next to its in-place twin, on the same input.
struct VectorOp {
    // Also becomes the suffix of the gtest case name, so it must be unique within one
    // instantiation and hold nothing but letters, digits and underscores.
    const char* name;
    std::function<Vec3(Vec3)> value;
    std::function<void(Vec3&)> inPlace;
    Vec3 expected;  // for the input (1.5, -2, 3)
};

// Empty on purpose: the four instantiations below feed their rows into one test body, and their
// prefixes keep the groups apart in the test names.
class VectorOps : public ::testing::TestWithParam<VectorOp> {};

// Compares with exact equality, which works because the input and the operands are small whole
// numbers or halves that a float holds without rounding. Keep new rows to such values.
TEST_P(VectorOps, ValueAndInPlaceTwinAgree) {
    const VectorOp& op = GetParam();
    const Vec3 input(1.5f, -2.0f, 3.0f);
    EXPECT_EQ(op.value(input), op.expected);
    Vec3 v = input;
    op.inPlace(v);
    EXPECT_EQ(v, op.expected);
}

// One name yields the label and both calls: OP1(InvertX, ...) calls Maths::InvertX and
// Maths::RefInvertX. The commas inside Vec3(...) do not split the macro argument because they sit
// in parentheses.
#define OP1(Name, Expected)                                                                           \
    VectorOp {                                                                                        \
#Name, [](Vec3 v) { return Maths::Name(v); }, [](Vec3 & v) { Maths::Ref##Name(v); }, Expected \
    }
// The lambdas capture nothing, so A has to be a literal or another constant, not a local variable.
#define OP2(Name, A, Expected)                                                                              \
    VectorOp {                                                                                              \
#Name, [](Vec3 v) { return Maths::Name(v, A); }, [](Vec3 & v) { Maths::Ref##Name(v, A); }, Expected \
    }
#define OP3(Name, A, B, Expected)                                                                                 \
    VectorOp {                                                                                                    \
#Name, [](Vec3 v) { return Maths::Name(v, A, B); }, [](Vec3 & v) { Maths::Ref##Name(v, A, B); }, Expected \
    }

// The two-value rows use 7 and 8 so that a mix-up of the arguments shows: ReplaceXZ must put 7 in
// x and 8 in z and leave y at -2.
INSTANTIATE_TEST_SUITE_P(Replace, VectorOps,
                         ::testing::Values(OP2(ReplaceX, 9.0f, Vec3(9, -2, 3)), OP2(ReplaceY, 9.0f, Vec3(1.5f, 9, 3)),
                                           OP2(ReplaceZ, 9.0f, Vec3(1.5f, -2, 9)),
                                           OP3(ReplaceXY, 7.0f, 8.0f, Vec3(7, 8, 3)),
                                           OP3(ReplaceYZ, 7.0f, 8.0f, Vec3(1.5f, 7, 8)),
                                           OP3(ReplaceXZ, 7.0f, 8.0f, Vec3(7, -2, 8))),
                         [](const auto& info) { return std::string(info.param.name); });

// The scalar and vector forms are overloads of one function, so the macro would label both
// "Offset" and gtest rejects duplicate names. They are written out with names of their own.
// OffsetVector gives 1.5 + 1, -2 + 2 and 3 - 3, that is (2.5, 0, 0).
INSTANTIATE_TEST_SUITE_P(
    Offset, VectorOps,
    ::testing::Values(VectorOp{"OffsetScalar", [](Vec3 v) { return Maths::Offset(v, 1.0f); },
                               [](Vec3& v) { Maths::RefOffset(v, 1.0f); }, Vec3(2.5f, -1, 4)},
                      VectorOp{"OffsetVector", [](Vec3 v) { return Maths::Offset(v, Vec3(1, 2, -3)); },
                               [](Vec3& v) { Maths::RefOffset(v, Vec3(1, 2, -3)); }, Vec3(2.5f, 0, 0)},
                      OP2(OffsetX, 1.0f, Vec3(2.5f, -2, 3)), OP2(OffsetY, 1.0f, Vec3(1.5f, -1, 3)),
                      OP2(OffsetZ, 1.0f, Vec3(1.5f, -2, 4)), OP3(OffsetXY, 1.0f, 10.0f, Vec3(2.5f, 8, 3)),
                      OP3(OffsetYZ, 1.0f, 10.0f, Vec3(1.5f, -1, 13)), OP3(OffsetXZ, 1.0f, 10.0f, Vec3(2.5f, -2, 13))),
    [](const auto& info) { return std::string(info.param.name); });

// The two overloads are spelled out here for the same reason. A different factor per component
// shows which one was applied where: 1.5 * 2, -2 * 3 and 3 * -1 give (3, -6, -3).
INSTANTIATE_TEST_SUITE_P(
    Multiply, VectorOps,
    ::testing::Values(VectorOp{"MultiplyScalar", [](Vec3 v) { return Maths::Multiply(v, 2.0f); },
                               [](Vec3& v) { Maths::RefMultiply(v, 2.0f); }, Vec3(3, -4, 6)},
                      VectorOp{"MultiplyVector", [](Vec3 v) { return Maths::Multiply(v, Vec3(2, 3, -1)); },
                               [](Vec3& v) { Maths::RefMultiply(v, Vec3(2, 3, -1)); }, Vec3(3, -6, -3)},
                      OP2(MultiplyX, 2.0f, Vec3(3, -2, 3)), OP2(MultiplyY, 2.0f, Vec3(1.5f, -4, 3)),
                      OP2(MultiplyZ, 2.0f, Vec3(1.5f, -2, 6))),
    [](const auto& info) { return std::string(info.param.name); });

// Just y is negative in the shared input, so AbsoluteX, AbsoluteZ and AbsoluteXZ expect it back
// unchanged. The next test covers what these rows cannot show.
INSTANTIATE_TEST_SUITE_P(AbsoluteInvertSwap, VectorOps,
                         ::testing::Values(OP1(Absolute, Vec3(1.5f, 2, 3)), OP1(AbsoluteX, Vec3(1.5f, -2, 3)),
                                           OP1(AbsoluteY, Vec3(1.5f, 2, 3)), OP1(AbsoluteZ, Vec3(1.5f, -2, 3)),
                                           OP1(AbsoluteXY, Vec3(1.5f, 2, 3)), OP1(AbsoluteYZ, Vec3(1.5f, 2, 3)),
                                           OP1(AbsoluteXZ, Vec3(1.5f, -2, 3)), OP1(Invert, Vec3(-1.5f, 2, -3)),
                                           OP1(InvertX, Vec3(-1.5f, -2, 3)), OP1(InvertY, Vec3(1.5f, 2, 3)),
                                           OP1(InvertZ, Vec3(1.5f, -2, -3)), OP1(SwapXY, Vec3(-2, 1.5f, 3)),
                                           OP1(SwapYZ, Vec3(1.5f, 3, -2)), OP1(SwapXZ, Vec3(3, -2, 1.5f))),
                         [](const auto& info) { return std::string(info.param.name); });

// With three negative components, a sign that is wrongly flipped or wrongly kept is visible in the
// result.
TEST(MathsTest, AbsoluteOnlyTouchesTheNamedComponents) {
    const Vec3 v(-1, -2, -3);
    EXPECT_EQ(Maths::AbsoluteX(v), Vec3(1, -2, -3));
    EXPECT_EQ(Maths::AbsoluteY(v), Vec3(-1, 2, -3));
    EXPECT_EQ(Maths::AbsoluteZ(v), Vec3(-1, -2, 3));
    EXPECT_EQ(Maths::AbsoluteXY(v), Vec3(1, 2, -3));
    EXPECT_EQ(Maths::AbsoluteYZ(v), Vec3(-1, 2, 3));
    EXPECT_EQ(Maths::AbsoluteXZ(v), Vec3(1, -2, 3));
}

TEST(MathsTest, SwapXZ) {
    EXPECT_EQ(Maths::SwapXZ(Vec3(1, 2, 3)), Vec3(3, 2, 1));
    Vec3 v(1, 2, 3);
    Maths::RefSwapXZ(v);
    EXPECT_EQ(v, Vec3(3, 2, 1));
}

// The default tolerance acts as 0.01 and the bound itself is excluded: 0 and 0.01 differ, while 0
// and -0.0099 count as equal. The order of the arguments does not matter.
TEST(MathsTest, FloatEqualsNeedsADifferenceStrictlyBelowTheTolerance) {
    struct Case {
        float a, b;
        bool equal;
    };
    for (const Case& c : {Case{0.0f, 0.01f, false}, Case{1.0f, 1.005f, true}, Case{1.0f, 1.02f, false},
                          Case{-3.0f, -3.0f, true}, Case{1.005f, 1.0f, true}, Case{0.0f, -0.0099f, true}})
        EXPECT_EQ(Maths::FloatEquals(c.a, c.b), c.equal) << c.a << " vs " << c.b;
    EXPECT_TRUE(Maths::FloatEquals(1.0f, 1.4f, 0.5f));
    // The difference is exactly 0.5 and a float can hold it, so this checks the strict bound
    // without rounding noise.
    EXPECT_FALSE(Maths::FloatEquals(1.0f, 1.5f, 0.5f));
    // Comparisons with NaN are false, so NaN is not even equal to itself here.
    EXPECT_FALSE(Maths::FloatEquals(std::nanf(""), std::nanf("")));
}

TEST(MathsTest, ZeroOneRangeMapsOntoMinusOneOne) {
    engine::LogCapture log;
    struct Case {
        float in, out;
    };
    // The mapping is in * 2 - 1, so 0.25 becomes -0.5. Both ends of the range are valid input and
    // must not log.
    for (const Case& c : {Case{0.0f, -1.0f}, Case{0.5f, 0.0f}, Case{1.0f, 1.0f}, Case{0.25f, -0.5f}})
        EXPECT_FLOAT_EQ(Maths::ZeroOneRangeToMinusOneOneRange(c.in), c.out) << c.in;
    EXPECT_EQ(log.Lines().size(), 0u);
}

// The fallback result 0 is also the proper answer for 0.5, so a caller can tell a rejected value
// just by the logged error. That is why the messages are checked along with the results.
TEST(MathsTest, ZeroOneRangeRejectsValuesOutside) {
    engine::LogCapture log;
    EXPECT_EQ(Maths::ZeroOneRangeToMinusOneOneRange(1.2f), 0.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Value 1.2 should be between 0 and 1."));
    EXPECT_EQ(Maths::ZeroOneRangeToMinusOneOneRange(-0.5f), 0.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Value -0.5 should be between 0 and 1."));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

TEST(MathsTest, FloorToIntSaturates) {
    struct Case {
        float in;
        int out;
    };
    // -0.5 must give -1, which tells flooring from truncation. Values beyond the int range must be
    // clamped first, since a plain cast of them is undefined in C++.
    for (const Case& c : {Case{-0.5f, -1}, Case{2.99f, 2}, Case{-0.0f, 0}, Case{-3.0f, -3}, Case{1e20f, INT_MAX},
                          Case{-1e20f, INT_MIN}, Case{std::numeric_limits<float>::infinity(), INT_MAX}})
        EXPECT_EQ(Maths::FloorToInt(c.in), c.out) << c.in;
    // NaN shares its result with values that are far too small.
    EXPECT_EQ(Maths::FloorToInt(std::nanf("")), INT_MIN);
}

// ---- Transform positions ----

class TransformPositionTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        parent = scene.CreateObject("parent");
        // A parent that is moved, turned and scaled: the helpers must still work in world space.
        parent->transform().SetPosition(Vec3(10, 5, -2));
        // The uneven scale and the rotation separate local from world space: a local step of 2
        // along y would cover 6 world units in a tilted direction.
        parent->transform().SetEulerAngles(Vec3(30, 45, 10));
        parent->transform().SetLocalScale(Vec3(2, 3, 0.5f));
        child = scene.CreateObject("child", &parent->transform());
        child->transform().SetPosition(Vec3(1, 2, 3));
    }
    void TearDown() override { engine::ResetProcessState(); }

    // The world position passes through the parent's rotation and scale, which costs some
    // rounding, so the comparison allows 1e-4.
    void ExpectWorld(Vec3 expected) {
        EXPECT_TRUE(engine::Approximately(child->transform().Position(), expected, 1e-4f))
            << child->transform().Position().x << "," << child->transform().Position().y << ","
            << child->transform().Position().z;
    }

    engine::Scene scene;
    engine::GameObject* parent = nullptr;
    engine::GameObject* child = nullptr;
};

TEST_F(TransformPositionTest, OffsetPositionYMovesUpInWorldSpaceAndReturnsTheTransform) {
    engine::Transform& trs = child->transform();
    // Compares addresses: the helper must hand back the very transform it was given, which is what
    // makes chaining work.
    EXPECT_EQ(&Maths::OffsetPositionY(trs, 2.0f), &trs);
    ExpectWorld(Vec3(1, 4, 3));
}

TEST_F(TransformPositionTest, EachOperationAppliesItsValueOperation) {
    struct Case {
        const char* name;
        std::function<engine::Transform&(engine::Transform&)> op;
        Vec3 expected;  // from the world position (1, 2, 3)
    };
    // The lambdas spell out their return type because a deduced one would drop the reference and
    // yield a value instead of the transform itself.
    for (const Case& c :
         {Case{"OffsetPositionVector",
               [](engine::Transform& t) -> engine::Transform& { return Maths::OffsetPosition(t, Vec3(1, -1, 2)); },
               Vec3(2, 1, 5)},
          Case{"OffsetPositionScalar",
               [](engine::Transform& t) -> engine::Transform& { return Maths::OffsetPosition(t, 0.5f); },
               Vec3(1.5f, 2.5f, 3.5f)},
          Case{"OffsetPositionX",
               [](engine::Transform& t) -> engine::Transform& { return Maths::OffsetPositionX(t, -1.0f); },
               Vec3(0, 2, 3)},
          Case{"OffsetPositionZ",
               [](engine::Transform& t) -> engine::Transform& { return Maths::OffsetPositionZ(t, 4.0f); },
               Vec3(1, 2, 7)},
          Case{"InvertPositionX", [](engine::Transform& t) -> engine::Transform& { return Maths::InvertPositionX(t); },
               Vec3(-1, 2, 3)}}) {
        SCOPED_TRACE(c.name);
        // The cases share one child, so its position is put back first; otherwise the offsets
        // would add up from case to case.
        child->transform().SetPosition(Vec3(1, 2, 3));
        EXPECT_EQ(&c.op(child->transform()), &child->transform());
        ExpectWorld(c.expected);
    }
}

TEST_F(TransformPositionTest, CallsChain) {
    // The inner call runs first and its returned reference feeds the outer one: x goes from 1 to
    // 2, then z from 3 to 4.
    Maths::OffsetPositionZ(Maths::OffsetPositionX(child->transform(), 1.0f), 1.0f);
    ExpectWorld(Vec3(2, 2, 4));
}

}  // namespace
