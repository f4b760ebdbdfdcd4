/*
 * Checks the arithmetic that links board cells, list indices, world points, directions and box
 * corners, mainly against values worked out by hand. Several tests walk a local table of cases and
 * call the same function on each row, so a new case is one more row. Bad arguments go through
 * OutOfRangeMessage, which turns the exception into text that the test searches for the quoted
 * parameter name and the offending value. The only fixture holds a const box, and no test leaves
 * anything behind for another, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>

#include "framework/grid/BoundsExtensionMethods.h"
#include "framework/grid/CornerType.h"
#include "framework/grid/Direction8.h"
#include "framework/grid/GridMethods.h"
#include "framework/utils/Direction4.h"
#include "framework/utils/Enums.h"
#include "support/GlmPrinters.h"

namespace {

using namespace _LMR;
using engine::Int2;
using engine::Vec3;

// Runs fn, expects std::out_of_range, and returns its message.
template <typename Fn>
std::string OutOfRangeMessage(Fn fn) {
    // Only std::out_of_range is caught, so an exception of another type leaves the helper and
    // fails the calling test.
    try {
        fn();
    } catch (const std::out_of_range& e) {
        return e.what();
    }
    // ADD_FAILURE records the failure and carries on. A fatal ASSERT or FAIL would not compile
    // here, because those need a function returning void.
    ADD_FAILURE() << "no std::out_of_range thrown";
    return {};
}

// ---- Indices and validity ----

TEST(GridMethodsTest, IndexAndPositionRoundTrip) {
    // Each row is read both ways: index 7 at width 3 is column 7 % 3 = 1 and row 7 / 3 = 2, and 2
    // * 3 + 1 gives 7 again. The last row has width 1, where the column stays 0 and the row equals
    // the index.
    struct Case {
        int index, width;
        Int2 position;
    };
    for (const Case& c : {Case{7, 3, {1, 2}}, Case{0, 3, {0, 0}}, Case{2, 3, {2, 0}}, Case{3, 3, {0, 1}},
                          Case{24, 5, {4, 4}}, Case{5, 1, {0, 5}}}) {
        EXPECT_EQ(GridMethods::IndexToGridPosition(c.index, c.width), c.position) << c.index << " w" << c.width;
        EXPECT_EQ(GridMethods::GridPositionToIndex(c.position, c.width), c.index);
        EXPECT_EQ(GridMethods::GridPositionToIndex(c.position.x, c.position.y, c.width), c.index);
    }
}

// Column and row follow C++ remainder and division, not floor. For -6 at width 5 the quotient is
// -1 and the remainder -1; flooring would give row -2 and column 4. Code that needs wrapped
// columns for negative indices cannot get them from this conversion.
TEST(GridMethodsTest, IndexToPositionTruncatesTowardZero) {
    EXPECT_EQ(GridMethods::IndexToGridPosition(-1, 5), Int2(-1, 0));
    EXPECT_EQ(GridMethods::IndexToGridPosition(-6, 5), Int2(-1, -1));
    EXPECT_EQ(GridMethods::IndexToGridPosition(7, -3), Int2(1, -2));
}

TEST(GridMethodsTest, ExtremeIntegersDoNotOverflow) {
    // A width of zero yields the origin instead of dividing by zero.
    EXPECT_EQ(GridMethods::IndexToGridPosition(5, 0), Int2(0, 0));
    EXPECT_EQ(GridMethods::IndexToGridPosition(INT_MIN, -1), Int2(0, INT_MIN));  // 2^31 wraps
    // 1 * 1 + INT_MAX is 2^31, one more than an int holds, and the expected result is the wrapped
    // value.
    EXPECT_EQ(GridMethods::GridPositionToIndex(INT_MAX, 1, 1), INT_MIN);
    // INT_MIN - INT_MAX wraps to 1 in 32 bits, so a plain int difference would make these two far
    // ends look one step apart.
    EXPECT_FALSE(GridMethods::AreNeighbourPositions({INT_MIN, 0}, {INT_MAX, 0}));
}

// On a board 4 wide and 3 high the upper bounds are exclusive: (3, 2) is the last cell, while x =
// 4 or y = 3 is already outside. Both overloads must agree on each row.
TEST(GridMethodsTest, ValidPositionsLieInsideTheBoard) {
    struct Case {
        Int2 p;
        bool valid;
    };
    for (const Case& c : {Case{{0, 0}, true}, Case{{3, 2}, true}, Case{{4, 2}, false}, Case{{3, 3}, false},
                          Case{{-1, 0}, false}, Case{{0, -1}, false}}) {
        EXPECT_EQ(GridMethods::IsValidPosition(c.p, 4, 3), c.valid) << c.p.x << "," << c.p.y;
        EXPECT_EQ(GridMethods::IsValidPosition(c.p.x, c.p.y, 4, 3), c.valid);
    }
    // A board without cells has no valid position, not even the origin.
    EXPECT_FALSE(GridMethods::IsValidPosition(0, 0, 0, 0));
}

// Exactly one axis may differ, and by exactly 1. The rows rule out the diagonal, the cell itself
// and two steps along either axis.
TEST(GridMethodsTest, NeighboursAreOneStraightStepApart) {
    struct Case {
        Int2 a, b;
        bool neighbours;
    };
    for (const Case& c : {Case{{2, 2}, {2, 1}, true}, Case{{2, 2}, {2, 3}, true}, Case{{2, 2}, {1, 2}, true},
                          Case{{2, 2}, {3, 2}, true}, Case{{2, 2}, {3, 3}, false}, Case{{2, 2}, {2, 2}, false},
                          Case{{2, 2}, {4, 2}, false}, Case{{2, 2}, {2, 0}, false}})
        EXPECT_EQ(GridMethods::AreNeighbourPositions(c.a, c.b), c.neighbours) << c.b.x << "," << c.b.y;
}

// ---- World conversions ----

TEST(GridMethodsTest, WorldConversionsOnTheGroundPlane) {
    // The board lies in x and z, so world z becomes the grid's y and the height 7 is ignored. -0.5
    // floors to -1, where truncation would give 0.
    EXPECT_EQ(GridMethods::WorldToGridPosition(Vec3(-0.5f, 7.0f, 2.99f)), Int2(-1, 2));
    EXPECT_EQ(GridMethods::WorldToGridPosition(Vec3(3.0f, -4.0f, -0.0f)), Int2(3, 0));
    EXPECT_EQ(GridMethods::GridToWorldPosition(Int2(2, 5)), Vec3(2, 0, 5));
    // The offset is added to x and z only; the height stays 0.
    EXPECT_EQ(GridMethods::GridToWorldPosition(Int2(2, 5), 0.5f), Vec3(2.5f, 0, 5.5f));
}

// The front plane puts the grid's y into world y and leaves z at 0, while the top plane puts it
// into world z and leaves y at 0. The negative y shows that an offset is added, not applied away
// from zero: -3 + 0.25 is -2.75.
TEST(GridTest, ToWorldPositionOnBothPlanes) {
    const Int2 p(2, -3);
    EXPECT_EQ(Grid::ToWorldPositionFront(p), Vec3(2, -3, 0));
    EXPECT_EQ(Grid::ToWorldPositionFront(p, 0.25f), Vec3(2.25f, -2.75f, 0));
    EXPECT_EQ(Grid::ToWorldPositionFrontCenter(p), Vec3(2.5f, -2.5f, 0));
    EXPECT_EQ(Grid::ToVector3(p), Vec3(2, 0, -3));
    EXPECT_EQ(Grid::ToWorldPositionTop(p), Vec3(2, 0, -3));
    EXPECT_EQ(Grid::ToWorldPositionTopCenter(p), Vec3(2.5f, 0, -2.5f));
    // Without an argument the offset is 0.5, which gives the same point as the centre variant.
    EXPECT_EQ(Grid::ToWorldPositionTopOffset(p), Vec3(2.5f, 0, -2.5f));
    EXPECT_EQ(Grid::ToWorldPositionTopOffset(p, 0.1f), Vec3(2.1f, 0, -2.9f));
}

TEST(GridTest, ToGridPositionFloorsTowardMinusInfinity) {
    EXPECT_EQ(Grid::ToGridPositionTop(Vec3(-0.5f, 7.0f, 2.99f)), Int2(-1, 2));
    // Same numbers as the line above with y and z swapped: the front plane reads y and ignores z.
    EXPECT_EQ(Grid::ToGridPositionFront(Vec3(-0.5f, 2.99f, 7.0f)), Int2(-1, 2));
    EXPECT_EQ(Grid::ToGridPositionTop(Vec3(1.0f, 0.0f, -1.0f)), Int2(1, -1));
    // Just below a whole number the cell is already the next lower one: -2.0001 gives -3 and
    // -0.0001 gives -1.
    EXPECT_EQ(Grid::ToGridPositionFront(Vec3(-2.0001f, -0.0001f, 0.0f)), Int2(-3, -1));
    // Far off the board the conversion saturates instead of overflowing.
    EXPECT_EQ(Grid::ToGridPositionTop(Vec3(1e20f, 0.0f, -1e20f)), Int2(INT_MAX, INT_MIN));
}

// ---- Directions ----

TEST(Direction4Test, OffsetsAndBack) {
    struct Case {
        Direction4 d;
        Int2 offset;
    };
    for (const Case& c : {Case{Direction4::Up, {0, 1}}, Case{Direction4::Right, {1, 0}},
                          Case{Direction4::Down, {0, -1}}, Case{Direction4::Left, {-1, 0}}}) {
        EXPECT_EQ(Direction4Methods::ToVector2Int(c.d), c.offset);
        EXPECT_EQ(Direction4Methods::ToDirection4(c.offset), c.d);
    }
    EXPECT_EQ(static_cast<int>(Direction4::Left), 3);
    // Both enums give Left the value 3, so casting Left from one to the other through int keeps
    // its meaning.
    EXPECT_EQ(static_cast<int>(Direction::Left), static_cast<int>(Direction4::Left));
}

TEST(Direction4Test, UnknownDirectionNamesTheParameter) {
    // 4 is the first value past Left, the highest direction.
    std::string message = OutOfRangeMessage([] { Direction4Methods::ToVector2Int(static_cast<Direction4>(4)); });
    EXPECT_NE(message.find("'direction'"), std::string::npos) << message;
    EXPECT_NE(message.find("4"), std::string::npos) << message;
}

TEST(Direction4Test, VectorsThatAreNotOneStepNameTheParameter) {
    // Neither zero, diagonal nor two-cell vectors are rounded to a nearby direction. For (1, 1)
    // the message must contain the text "1, 1".
    for (Int2 v : {Int2(1, 1), Int2(0, 0), Int2(0, 2), Int2(-1, -1), Int2(-2, 0)}) {
        std::string message = OutOfRangeMessage([v] { Direction4Methods::ToDirection4(v); });
        EXPECT_NE(message.find("'vector'"), std::string::npos) << message;
        EXPECT_NE(message.find(std::to_string(v.x) + ", " + std::to_string(v.y)), std::string::npos) << message;
    }
}

TEST(Direction8Test, SingleFlagOffsets) {
    struct Case {
        Direction8 d;
        Int2 offset;
    };
    for (const Case& c :
         {Case{Direction8::Up, {0, 1}}, Case{Direction8::UpRight, {1, 1}}, Case{Direction8::Right, {1, 0}},
          Case{Direction8::DownRight, {1, -1}}, Case{Direction8::Down, {0, -1}}, Case{Direction8::DownLeft, {-1, -1}},
          Case{Direction8::Left, {-1, 0}}, Case{Direction8::UpLeft, {-1, 1}}})
        EXPECT_EQ(Direction8Methods::ToVector2Int(c.d), c.offset) << static_cast<int>(c.d);
}

// Ties the diagonals to the straight directions, so changing the sign of an axis in only some of
// the offsets breaks a sum.
TEST(Direction8Test, DiagonalsAreSumsOfTheirStraightParts) {
    auto v = [](Direction8 d) { return Direction8Methods::ToVector2Int(d); };
    EXPECT_EQ(v(Direction8::UpRight), v(Direction8::Up) + v(Direction8::Right));
    EXPECT_EQ(v(Direction8::DownRight), v(Direction8::Down) + v(Direction8::Right));
    EXPECT_EQ(v(Direction8::DownLeft), v(Direction8::Down) + v(Direction8::Left));
    EXPECT_EQ(v(Direction8::UpLeft), v(Direction8::Up) + v(Direction8::Left));
}

TEST(Direction8Test, NoneAllAndCombinationsNameTheParameter) {
    // Up | Right is 1 | 4 = 5, a set of two flags, and not the single flag UpRight, which is 2.
    // The conversion takes one flag at a time and does not add up the offsets of a set.
    for (Direction8 d : {Direction8::None, Direction8::AllDirections, Direction8::Up | Direction8::Right,
                         Direction8::Left | Direction8::UpLeft | Direction8::Down}) {
        std::string message = OutOfRangeMessage([d] { Direction8Methods::ToVector2Int(d); });
        EXPECT_NE(message.find("'direction'"), std::string::npos) << message;
        EXPECT_NE(message.find(std::to_string(static_cast<int>(d))), std::string::npos) << message;
    }
}

TEST(Direction8Test, AllDirectionsRunClockwiseFromUp) {
    const auto& all = Direction8Methods::AllDirections;
    // Fatal, because the loops below say nothing useful about a list of the wrong length, and the
    // modulo would divide by zero on an empty one.
    ASSERT_EQ(all.size(), 8u);
    int expected = 1;
    for (Direction8 d : all) {
        EXPECT_EQ(static_cast<int>(d), expected);
        // Flag values double from 1 to 128, one bit per direction in list order.
        expected *= 2;
    }
    // Clockwise: each step turns the offset by 45 degrees to the right (cross product negative).
    for (size_t i = 0; i < all.size(); ++i) {
        Int2 a = Direction8Methods::ToVector2Int(all[i]);
        // The modulo closes the ring, so the last pair is UpLeft and Up: -1 * 1 - 1 * 0 = -1,
        // still a right turn.
        Int2 b = Direction8Methods::ToVector2Int(all[(i + 1) % all.size()]);
        EXPECT_LT(a.x * b.y - a.y * b.x, 0) << i;
    }
}

TEST(Direction8Test, FlagsCombineAsASet) {
    Direction8 mask = Direction8::None;
    mask |= Direction8::Up;
    mask |= Direction8::Left;
    EXPECT_EQ(static_cast<int>(mask), 65);
    EXPECT_TRUE(HasFlag(mask, Direction8::Up));
    EXPECT_TRUE(HasFlag(mask, Direction8::Up | Direction8::Left));
    // HasFlag wants every requested bit: the mask holds Up but not Right.
    EXPECT_FALSE(HasFlag(mask, Direction8::Up | Direction8::Right));
    // None requests no bits, so even this non-empty mask contains it.
    EXPECT_TRUE(HasFlag(mask, Direction8::None));
    EXPECT_EQ(mask & Direction8::Left, Direction8::Left);
    // The complement stays within one byte: 255 - 65 = 190.
    EXPECT_EQ(~mask, static_cast<Direction8>(190));
    // Clearing a flag takes the complement: 65 & 254 leaves 64, which is Left.
    mask &= ~Direction8::Up;
    EXPECT_EQ(mask, Direction8::Left);
    mask ^= Direction8::Left;
    EXPECT_EQ(mask, Direction8::None);
    Direction8 all = Direction8::None;
    for (Direction8 d : Direction8Methods::AllDirections) all |= d;
    // AllDirections equals the union of the eight listed flags, 1 + 2 + ... + 128 = 255, so no bit
    // is left over.
    EXPECT_EQ(all, Direction8::AllDirections);
    EXPECT_EQ(sizeof(Direction8), 1u);
}

TEST(CornerTypeTest, ValuesListInValueOrderNoneFirst) {
    // Being constexpr, this also requires the list to be available at compile time.
    constexpr auto values = Enums::AllValues<CornerType>();
    ASSERT_EQ(values.size(), 5u);
    // Value equals position, so the values run from 0 without gaps, and None is 0.
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(static_cast<int>(values[i]), static_cast<int>(i));
    EXPECT_EQ(values.front(), CornerType::None);
    EXPECT_EQ(static_cast<int>(Corner::BottomRight), 3);
}

// ---- Box corners ----

class BoxCornersTest : public ::testing::Test {
protected:
    // All six components differ, so a corner that takes a wrong component cannot match by chance.
    const Box3 box{Vec3(-1.0f, 2.0f, -3.0f), Vec3(4.0f, 5.0f, 6.0f)};
};

TEST_F(BoxCornersTest, NamedCornersPickTheirComponents) {
    using B = BoundsExtensionMethods;
    // Up and Down choose max.y or min.y, Top and Bottom choose max.z or min.z, and Right and Left
    // choose max.x or min.x. Top therefore concerns depth, not height.
    EXPECT_EQ(B::UpTopLeft(box), Vec3(-1, 5, 6));
    EXPECT_EQ(B::UpTopRight(box), Vec3(4, 5, 6));
    EXPECT_EQ(B::UpBottomLeft(box), Vec3(-1, 5, -3));
    EXPECT_EQ(B::UpBottomRight(box), Vec3(4, 5, -3));
    EXPECT_EQ(B::DownTopLeft(box), Vec3(-1, 2, 6));
    EXPECT_EQ(B::DownTopRight(box), Vec3(4, 2, 6));
    EXPECT_EQ(B::DownBottomLeft(box), Vec3(-1, 2, -3));
    EXPECT_EQ(B::DownBottomRight(box), Vec3(4, 2, -3));
}

// The expected points come from the named functions, which the test above pins to literal values;
// this one checks only that the corner and the up flag select the right function.
TEST_F(BoxCornersTest, FromCornerPicksUpOrDownVariant) {
    using B = BoundsExtensionMethods;
    using C = B::Corner;
    struct Case {
        C corner;
        Vec3 up, down;
    };
    for (const Case& c : {Case{C::TopLeft, B::UpTopLeft(box), B::DownTopLeft(box)},
                          Case{C::TopRight, B::UpTopRight(box), B::DownTopRight(box)},
                          Case{C::BottomLeft, B::UpBottomLeft(box), B::DownBottomLeft(box)},
                          Case{C::BottomRight, B::UpBottomRight(box), B::DownBottomRight(box)}}) {
        EXPECT_EQ(B::FromCorner(box, c.corner, true), c.up) << static_cast<int>(c.corner);
        EXPECT_EQ(B::FromCorner(box, c.corner, false), c.down) << static_cast<int>(c.corner);
    }
    // Top right, not up: (max.x, min.y, max.z).
    EXPECT_EQ(B::FromCorner(box, C::TopRight, false), Vec3(box.max.x, box.min.y, box.max.z));
}

TEST_F(BoxCornersTest, UnknownCornerNamesTheParameter) {
    // The lambda captures this to reach the fixture's box. The value 7 names no corner, and the up
    // flag must not hide that.
    std::string message = OutOfRangeMessage(
        [this] { BoundsExtensionMethods::FromCorner(box, static_cast<BoundsExtensionMethods::Corner>(7), true); });
    EXPECT_NE(message.find("'corner'"), std::string::npos) << message;
    EXPECT_NE(message.find("7"), std::string::npos) << message;
}

TEST_F(BoxCornersTest, CentreAndSize) {
    // The centre is the mean of min and max, for x (-1 + 4) / 2 = 1.5, and the size is their
    // difference, for z 6 - (-3) = 9.
    EXPECT_EQ(box.Center(), Vec3(1.5f, 3.5f, 1.5f));
    EXPECT_EQ(box.Size(), Vec3(5, 3, 9));
}

}  // namespace
