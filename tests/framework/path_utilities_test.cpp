// Rounding a grid path for walking: straight runs filtered to their ends, corners smoothed into
// cubic Bezier curves with the pull parameters, the debug lines, the curved-path tweens and the
// smoothing preview.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "framework/utils/DebugDraw.h"
#include "framework/utils/PathSmoothDebug.h"
#include "framework/utils/PathUtilities.h"
#include "framework/utils/Tweening.h"
#include "support/GlmPrinters.h"

using namespace _LMR;
using engine::Vec3;
using Path = std::vector<Vec3>;

namespace {

// Compares the distance between points and not single components. The size check comes first
// because the loop indexes both lists. A failed ASSERT leaves just this helper, and the calling
// test goes on.
void ExpectPathNear(const Path& actual, const Path& expected, float tolerance = 1e-4f) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_LE(glm::length(actual[i] - expected[i]), tolerance)
            << "point " << i << ": (" << actual[i].x << ", " << actual[i].y << ", " << actual[i].z << ")";
}

// The cubic Bezier form written out, to check samples against chosen handles.
Vec3 Bezier(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    // In the middle, at t = 0.5, the four points weigh 1/8, 3/8, 3/8 and 1/8, which the worked
    // numbers further down rely on.
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

// Distance from p to the segment a-b.
float DistanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    // Projects p onto the line and clamps the result, so a point beyond an end is measured to that
    // end. The two ends must differ, or this divides by zero.
    const float t = glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// Names the four values in the order the struct expects them: pull, its cap, whether it is
// relative, and the samples per curve.
PathSmoothingParameters Params(float pull, float maxPull, bool relative, int subdivisions) {
    return PathSmoothingParameters{pull, maxPull, relative, subdivisions};
}

class PathUtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetProcessState(); }
    void TearDown() override { engine::ResetProcessState(); }
};

// ---------------------------------------------------------------------------------------------
// FilterStraightLines

struct FilterCase {
    const char* name;
    Path input;
    Path expected;
};

// Takes the parameter through the interface class, because TestWithParam would bring in a second
// gtest base next to the one from PathUtilitiesTest.
class FilterStraightLines : public PathUtilitiesTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterStraightLines, KeepsOnlyTheEndsAndTheTurns) {
    const FilterCase& c = GetParam();
    // A separate copy goes into the call, so comparing it with the case afterwards shows whether
    // the function changed its input.
    const Path input = c.input;
    EXPECT_EQ(PathUtilities::FilterStraightLines(input), c.expected) << c.name;
    EXPECT_EQ(input, c.input);  // the input is left alone
}

INSTANTIATE_TEST_SUITE_P(
    PathUtilities, FilterStraightLines,
    ::testing::Values(
        FilterCase{"empty", {}, {}}, FilterCase{"one point", {{1, 0, 2}}, {{1, 0, 2}}},
        FilterCase{"two points", {{0, 0, 0}, {0, 0, 5}}, {{0, 0, 0}, {0, 0, 5}}},
        FilterCase{
            "five in a row along x", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}, {{0, 0, 0}, {4, 0, 0}}},
        FilterCase{"L shape keeps its corner",
                   {{0, 0, 3}, {0, 0, 2}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
                   {{0, 0, 3}, {0, 0, 0}, {2, 0, 0}}},
        FilterCase{"two turns",
                   {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {1, 0, 2}, {2, 0, 2}, {2, 0, 3}},
                   {{0, 0, 0}, {0, 0, 2}, {2, 0, 2}, {2, 0, 3}}},
        FilterCase{"a staircase has a turn at every point",
                   {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {2, 0, 1}, {2, 0, 2}},
                   {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {2, 0, 1}, {2, 0, 2}}},
        // Only the first and third point of a triple are compared.
        FilterCase{
            "shared x within the tolerance", {{0, 0, 0}, {1, 0, 1}, {0.005f, 0, 2}}, {{0, 0, 0}, {0.005f, 0, 2}}},
        FilterCase{
            "shared z within the tolerance", {{0, 0, 0}, {3, 0, 7}, {5, 0, -0.009f}}, {{0, 0, 0}, {5, 0, -0.009f}}},
        FilterCase{
            "beyond the tolerance", {{0, 0, 0}, {1, 0, 1}, {0.02f, 0, 2}}, {{0, 0, 0}, {1, 0, 1}, {0.02f, 0, 2}}},
        FilterCase{"heights are ignored", {{0, 0, 0}, {0, 3, 1}, {0, 1, 2}}, {{0, 0, 0}, {0, 1, 2}}}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return "Case" + std::to_string(info.index); });

// ---------------------------------------------------------------------------------------------
// SmoothPath

TEST_F(PathUtilitiesTest, ShortPathsComeBackAsCopies) {
    // The pull is strong on purpose: with fewer than three points there is no corner for it to act
    // on.
    const PathSmoothingParameters p = Params(0.5f, 10.0f, true, 4);
    EXPECT_TRUE(PathUtilities::SmoothPath(Path{}, p).empty());
    EXPECT_EQ(PathUtilities::SmoothPath(Path{{1, 0, 1}}, p), (Path{{1, 0, 1}}));
    // Two points keep their end point.
    EXPECT_EQ(PathUtilities::SmoothPath(Path{{0, 0, 0}, {0, 0, 3}}, p), (Path{{0, 0, 0}, {0, 0, 3}}));
}

TEST_F(PathUtilitiesTest, ThreePointsWithFourSubdivisionsGiveEightPointsWithoutTheEnd) {
    const Path input{{0, 0, 0}, {0, 0, 2}, {2, 0, 2}};
    const Path smoothed = PathUtilities::SmoothPath(input, Params(0.3f, 10.0f, true, 4));
    // Three points make two curves with four samples each. A curve gives its start but not its
    // end, so the corner appears once and the last input point not at all.
    ASSERT_EQ(smoothed.size(), 8u);
    EXPECT_EQ(smoothed.front(), input[0]);
    EXPECT_EQ(smoothed[4], input[1]);  // the second curve starts on the corner
    for (const Vec3& point : smoothed) EXPECT_GT(glm::length(point - input[2]), 0.01f);
}

TEST_F(PathUtilitiesTest, HandlesFollowTheLineBetweenEachCornersNeighbours) {
    // Absolute pull 0.5; two subdivisions sample each curve at its start and its middle.
    const Path input{{0, 0, 0}, {0, 0, 2}, {2, 0, 2}};
    // The direction from the first to the last point, which are the corner's neighbours. Both
    // handles at the corner lie on this line, so the curves meet there without a kink.
    const Vec3 diagonal = glm::normalize(Vec3(1, 0, 1));
    const Vec3 corner = input[1];
    // The path's own ends have no pull, so their handles sit on the end points and those points
    // appear twice in the calls.
    const Path expected{input[0], Bezier(input[0], input[0], corner - diagonal * 0.5f, corner, 0.5f), corner,
                        Bezier(corner, corner + diagonal * 0.5f, input[2], input[2], 0.5f)};
    ExpectPathNear(PathUtilities::SmoothPath(input, Params(0.5f, 10.0f, false, 2)), expected);
    // Worked out by hand for the first middle sample.
    EXPECT_NEAR(expected[1].x, -0.132583f, 1e-5f);
    EXPECT_NEAR(expected[1].z, 0.867417f, 1e-5f);
}

TEST_F(PathUtilitiesTest, RelativePullScalesWithTheNeighbourSpanAndIsCapped) {
    const Path input{{0, 0, 0}, {0, 0, 4}, {3, 0, 4}};  // the corner's neighbours are 5 apart
    const Vec3 along = Vec3(3, 0, 4) / 5.0f;
    // Builds the expected path for a given final pull length, so the calls below differ just in
    // how that length comes about.
    auto expectedWithPull = [&](float pull) {
        return Path{input[0], Bezier(input[0], input[0], input[1] - along * pull, input[1], 0.5f), input[1],
                    Bezier(input[1], input[1] + along * pull, input[2], input[2], 0.5f)};
    };
    // A relative pull of 0.2 over a span of 5 gives 1.0, below the cap of 10. The next line lowers
    // the cap to 0.25, which then wins.
    ExpectPathNear(PathUtilities::SmoothPath(input, Params(0.2f, 10.0f, true, 2)), expectedWithPull(1.0f));
    ExpectPathNear(PathUtilities::SmoothPath(input, Params(0.2f, 0.25f, true, 2)), expectedWithPull(0.25f));
    // Absolute pull ignores the span.
    ExpectPathNear(PathUtilities::SmoothPath(input, Params(0.2f, 10.0f, false, 2)), expectedWithPull(0.2f));
}

TEST_F(PathUtilitiesTest, WithoutPullThePathStaysOnItsStraightSegments) {
    const Path input{{0, 0, 0}, {0, 0, 3}, {2, 0, 3}, {2, 0, 5}};
    for (float pull : {0.0f, -1.5f}) {  // a negative pull counts as none
        const Path smoothed = PathUtilities::SmoothPath(input, Params(pull, 10.0f, true, 5));
        ASSERT_EQ(smoothed.size(), 15u);
        for (size_t i = 0; i < smoothed.size(); ++i) {
            // Five samples per curve, so the index tells the segment: sample 7 must lie between
            // the second and the third point.
            const size_t segment = i / 5;
            EXPECT_LT(DistanceToSegment(smoothed[i], input[segment], input[segment + 1]), 1e-5f) << pull << " @" << i;
        }
    }
}

TEST_F(PathUtilitiesTest, ACornerWhoseNeighboursCoincideGetsNoPull) {
    // Out and back: the middle point's neighbours are the same point.
    const Path input{{0, 0, 0}, {0, 0, 2}, {0, 0, 0}};
    const Path smoothed = PathUtilities::SmoothPath(input, Params(1.0f, 10.0f, false, 4));
    // With coinciding neighbours the direction has zero length and cannot be normalised; dividing
    // by it would fill the path with NaN. The result has to match a path without pull.
    const Path straight = PathUtilities::SmoothPath(input, Params(0.0f, 10.0f, false, 4));
    ExpectPathNear(smoothed, straight);
    for (const Vec3& point : smoothed) EXPECT_NEAR(point.x, 0.0f, 1e-6f);
}

TEST_F(PathUtilitiesTest, BezierSegmentsIncludeTheStartAndNotTheEnd) {
    // Handles at one third and two thirds of a straight line make the samples evenly spaced, so
    // three of them fall on x = 0, 1 and 2.
    const BezierCurveCubic line{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    ExpectPathNear(line.GetSegments(3), Path{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    const BezierCurveCubic arc{{0, 0, 0}, {0, 0, 1}, {1, 0, 2}, {2, 0, 2}};
    const Path four = arc.GetSegments(4);
    ASSERT_EQ(four.size(), 4u);
    for (int k = 0; k < 4; ++k)
        EXPECT_LE(glm::length(four[static_cast<size_t>(k)] - Bezier(arc.P0, arc.P1, arc.P2, arc.P3, k / 4.0f)), 1e-6f);
    // Zero subdivisions give an empty list and must not divide by zero.
    EXPECT_TRUE(arc.GetSegments(0).empty());
}

TEST_F(PathUtilitiesTest, DebugLinesShowEveryHandleAndOptionallyThePath) {
    std::vector<DebugShape> shapes;
    // The sink keeps a reference to the local list, so later calls add to it as well.
    DebugDraw::SetSink([&shapes](const DebugShape& s) { shapes.push_back(s); });
    const Path input{{0, 0, 0}, {0, 0, 2}, {2, 0, 2}};
    const Path smoothed = PathUtilities::SmoothPath(input, Params(0.5f, 10.0f, false, 3), true);

    int green = 0, red = 0, blue = 0;
    for (const DebugShape& s : shapes) {
        if (s.color == DebugDraw::Green) ++green;
        if (s.color == DebugDraw::Red) ++red;
        if (s.color == DebugDraw::Blue) {
            ++blue;
            EXPECT_FLOAT_EQ(s.duration, 2.0f);
        }
    }
    EXPECT_EQ(green, 2);
    EXPECT_EQ(red, 2);
    // Six smoothed points are joined by five lines, one fewer than there are points.
    EXPECT_EQ(blue, static_cast<int>(smoothed.size()) - 1);
    // The second curve's leaving handle starts on the corner.
    EXPECT_EQ(shapes[2].from, input[1]);

    // Emptied so that the count below covers the second call alone. The path itself must not
    // depend on whether it is drawn.
    shapes.clear();
    EXPECT_EQ(PathUtilities::SmoothPath(input, Params(0.5f, 10.0f, false, 3), false), smoothed);
    EXPECT_EQ(shapes.size(), 4u);  // handles only
}

// ---------------------------------------------------------------------------------------------
// Curved tweens and the smoothing preview

class CurvedTweenTest : public PathUtilitiesTest {
protected:
    void SetUp() override {
        // The reset in the base class runs first, so the tween system is installed on a fresh
        // state.
        PathUtilitiesTest::SetUp();
        engine::Tweens::Install(loop);
        // Left at its starting position, the origin; the midpoint expected in the first test below
        // depends on that.
        mover = &scene.CreateObject("Mover")->transform();
        loop.Step();
    }
    // Ten frames a second.
    engine::ManualClock clock{10.0f};
    engine::Scene scene;
    engine::FrameLoop loop{scene, clock};
    engine::Transform* mover = nullptr;
};

TEST_F(CurvedTweenTest, CurvedPathBendsToTheSideHalfWayAndEndsOnTheTarget) {
    std::vector<DebugShape> shapes;
    // Installed before the tween is created, because the bend line is expected without a single
    // step.
    DebugDraw::SetSink([&shapes](const DebugShape& s) { shapes.push_back(s); });
    engine::Tween tween = Tweening::DOCurvedPath(*mover, Vec3(0, 0, 10), 1.0f);
    ASSERT_TRUE(tween.IsActive());
    // With another ease, half the time would not mean half the way.
    tween.SetEase(engine::Ease::Linear);
    // The bend point: 7 % of the distance beside the midway point, to the left of +z.
    const Vec3 bend(-0.7f, 0.0f, 5.0f);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].from, Vec3(0, 0, 5));
    EXPECT_LE(glm::length(shapes[0].to - bend), 1e-5f);

    // Five steps of 0.1 seconds. The tolerance is looser here than at the end, where the mover
    // must be on the target.
    loop.StepFrames(5);  // half the time, half the (symmetric) path
    EXPECT_LE(glm::length(mover->Position() - bend), 0.05f);
    loop.StepFrames(5);
    EXPECT_LE(glm::length(mover->Position() - Vec3(0, 0, 10)), 1e-4f);
}

TEST_F(CurvedTweenTest, CatmullRomPathPassesTheShiftedMiddle) {
    // Moved before the tween is made, as the path begins where the object stands. The midpoint (2,
    // 0, 4) plus the shift of 1.5 in x gives the (3.5, 0, 4) checked half way.
    mover->SetPosition(Vec3(2, 0, 0));
    engine::Tween tween = Tweening::DOCurvedPathCatmullRom(*mover, Vec3(2, 0, 8), 1.0f, Vec3(1.5f, 0, 0));
    tween.SetEase(engine::Ease::Linear);
    loop.StepFrames(5);
    EXPECT_LE(glm::length(mover->Position() - Vec3(3.5f, 0, 4)), 0.05f);
    loop.StepFrames(5);
    EXPECT_LE(glm::length(mover->Position() - Vec3(2, 0, 8)), 1e-4f);
}

TEST_F(CurvedTweenTest, SmoothingPreviewDrawsTheSmoothedPathThroughItsObjects) {
    auto* preview = scene.CreateObject("Preview")->AddComponent<PathSmoothDebug>();
    preview->parameters = Params(0.4f, 1.0f, true, 3);
    std::vector<DebugShape> shapes;
    DebugDraw::SetSink([&shapes](const DebugShape& s) { shapes.push_back(s); });
    // Without objects there is no path to smooth, and drawing must cope with the empty list.
    preview->DrawGizmos();
    EXPECT_TRUE(shapes.empty());
    EXPECT_TRUE(preview->CurrentPath().empty());

    const Path points{{0, 0, 0}, {0, 0, 2}, {3, 0, 2}};
    for (const Vec3& p : points) {
        engine::GameObject* marker = scene.CreateObject("Marker");
        marker->transform().SetPosition(p);
        preview->transforms.emplace_back(marker);
    }
    preview->DrawGizmos();
    // The sink is still active, so this call adds handle lines to the recorded shapes too.
    const Path expected = PathUtilities::SmoothPath(points, preview->parameters, false);
    EXPECT_EQ(preview->CurrentPath(), expected);
    int spheres = 0;
    for (const DebugShape& s : shapes) {
        // Skips such lines, since the spheres are what mark the points of the smoothed path.
        if (s.kind != DebugShape::Kind::Sphere) continue;
        ++spheres;
        EXPECT_FLOAT_EQ(s.radius, 0.025f);
        EXPECT_EQ(s.color, DebugDraw::Yellow);
    }
    // Three points with three subdivisions make two curves and so six spheres.
    EXPECT_EQ(spheres, static_cast<int>(expected.size()));
}

}  // namespace
