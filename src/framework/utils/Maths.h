/*
 * Each vector operation is written once, as a function that takes its vector by value and returns
 * a new one. The in-place twins hand that function to Apply, which computes the full result before
 * Store writes it into the caller's vector. The transform operations reuse the same functions
 * through DoUpdateTransformPosition. To change how an operation behaves, edit the by-value
 * function and the forms built on it follow.
 */
#pragma once
// Small vector helpers used all over the game: scalar-to-vector conversions, component
// replacement, offsets, products, absolute values, negations and swaps, each with an in-place
// twin (Ref...), operations on a transform's world position, a range remap and a tolerant float
// comparison.
#include <cmath>

#include "engine/core/Math.h"

namespace engine {
// Declaring the class is enough here, since this header only passes Transform by reference; code
// that calls its members needs the full definition.
class Transform;
}

namespace _LMR {

// Holds no data: every function is static, so there is nothing to construct or set up first.
class Maths {
public:
    using Vec2 = engine::Vec2;
    using Vec3 = engine::Vec3;
    using Int2 = engine::Int2;
    using Int3 = engine::Int3;

    // --- Conversions from a scalar ---
    static Vec2 ToVector2(float f) { return {f, f}; }
    static Vec3 ToVector3(float f) { return {f, f, f}; }
    static Int2 ToVector2Int(int i) { return {i, i}; }
    // Integer conversions keep the exact value, which a float cannot do for every int above
    // 16777216.
    static Int3 ToVector3Int(int i) { return {i, i, i}; }

    // --- Replace ---
    static Vec3 ReplaceX(Vec3 v, float x) { return {x, v.y, v.z}; }
    // The argument is a copy, so the caller's vector keeps its old y; use RefReplaceY to change
    // it.
    static Vec3 ReplaceY(Vec3 v, float y) { return {v.x, y, v.z}; }
    static Vec3 ReplaceZ(Vec3 v, float z) { return {v.x, v.y, z}; }
    static Vec3 ReplaceXY(Vec3 v, float x, float y) { return {x, y, v.z}; }
    static Vec3 ReplaceYZ(Vec3 v, float y, float z) { return {v.x, y, z}; }
    // Sets the position in the ground plane and keeps the height when y is up: (1, 2, 3) with 7
    // and 9 gives (7, 2, 9).
    static Vec3 ReplaceXZ(Vec3 v, float x, float z) { return {x, v.y, z}; }
    // The new value is passed by copy, so it may come from the same vector, as in RefReplaceX(v,
    // v.y).
    static void RefReplaceX(Vec3& v, float x) { Apply(v, ReplaceX, x); }
    static void RefReplaceY(Vec3& v, float y) { Apply(v, ReplaceY, y); }
    static void RefReplaceZ(Vec3& v, float z) { Apply(v, ReplaceZ, z); }
    static void RefReplaceXY(Vec3& v, float x, float y) { Apply(v, ReplaceXY, x, y); }
    static void RefReplaceYZ(Vec3& v, float y, float z) { Apply(v, ReplaceYZ, y, z); }
    static void RefReplaceXZ(Vec3& v, float x, float z) { Apply(v, ReplaceXZ, x, z); }

    // --- Offset ---
    static Vec3 Offset(Vec3 v, float f) { return {v.x + f, v.y + f, v.z + f}; }
    // Adds component by component: (1, 2, 3) offset by (10, 0, -3) gives (11, 2, 0).
    static Vec3 Offset(Vec3 v, Vec3 offset) { return {v.x + offset.x, v.y + offset.y, v.z + offset.z}; }
    static Vec3 OffsetX(Vec3 v, float value) { return {v.x + value, v.y, v.z}; }
    static Vec3 OffsetY(Vec3 v, float value) { return {v.x, v.y + value, v.z}; }
    static Vec3 OffsetZ(Vec3 v, float value) { return {v.x, v.y, v.z + value}; }
    // The two amounts are independent: (1, 2, 3) with 4 and 5 gives (5, 7, 3).
    static Vec3 OffsetXY(Vec3 v, float x, float y) { return {v.x + x, v.y + y, v.z}; }
    static Vec3 OffsetYZ(Vec3 v, float y, float z) { return {v.x, v.y + y, v.z + z}; }
    static Vec3 OffsetXZ(Vec3 v, float x, float z) { return {v.x + x, v.y, v.z + z}; }
    // Offset has two overloads, and the type of the last argument decides which Apply, and so
    // which Offset, is used.
    static void RefOffset(Vec3& v, float f) { Apply(v, Offset, f); }
    // The offset is taken by value, so passing the vector itself is fine and doubles it.
    static void RefOffset(Vec3& v, Vec3 offset) { Apply(v, Offset, offset); }
    static void RefOffsetX(Vec3& v, float value) { Apply(v, OffsetX, value); }
    static void RefOffsetY(Vec3& v, float value) { Apply(v, OffsetY, value); }
    static void RefOffsetZ(Vec3& v, float value) { Apply(v, OffsetZ, value); }
    static void RefOffsetXY(Vec3& v, float x, float y) { Apply(v, OffsetXY, x, y); }
    static void RefOffsetYZ(Vec3& v, float y, float z) { Apply(v, OffsetYZ, y, z); }
    static void RefOffsetXZ(Vec3& v, float x, float z) { Apply(v, OffsetXZ, x, z); }

    // --- Multiply ---
    static Vec3 Multiply(Vec3 v, float f) { return {v.x * f, v.y * f, v.z * f}; }
    // A component-wise product, neither dot nor cross: (1, 2, 3) by (2, 0, -1) gives (2, 0, -3).
    static Vec3 Multiply(Vec3 v, Vec3 other) { return {v.x * other.x, v.y * other.y, v.z * other.z}; }
    // A factor of 1 leaves the vector as it is, and 0 flattens it onto the plane x = 0.
    static Vec3 MultiplyX(Vec3 v, float f) { return {v.x * f, v.y, v.z}; }
    static Vec3 MultiplyY(Vec3 v, float f) { return {v.x, v.y * f, v.z}; }
    static Vec3 MultiplyZ(Vec3 v, float f) { return {v.x, v.y, v.z * f}; }
    static void RefMultiply(Vec3& v, float f) { Apply(v, Multiply, f); }
    // Multiplying a vector by itself squares each component, since the factor is a separate copy.
    static void RefMultiply(Vec3& v, Vec3 other) { Apply(v, Multiply, other); }
    static void RefMultiplyX(Vec3& v, float f) { Apply(v, MultiplyX, f); }
    static void RefMultiplyY(Vec3& v, float f) { Apply(v, MultiplyY, f); }
    static void RefMultiplyZ(Vec3& v, float f) { Apply(v, MultiplyZ, f); }

    // --- Absolute ---
    static Vec3 Absolute(Vec3 v) { return {Abs(v.x), Abs(v.y), Abs(v.z)}; }
    // Folds negative x onto the positive side: (-1, -2, 3) gives (1, -2, 3).
    static Vec3 AbsoluteX(Vec3 v) { return {Abs(v.x), v.y, v.z}; }
    static Vec3 AbsoluteY(Vec3 v) { return {v.x, Abs(v.y), v.z}; }
    static Vec3 AbsoluteZ(Vec3 v) { return {v.x, v.y, Abs(v.z)}; }
    static Vec3 AbsoluteXY(Vec3 v) { return {Abs(v.x), Abs(v.y), v.z}; }
    static Vec3 AbsoluteYZ(Vec3 v) { return {v.x, Abs(v.y), Abs(v.z)}; }
    static Vec3 AbsoluteXZ(Vec3 v) { return {Abs(v.x), v.y, Abs(v.z)}; }
    // Applying this again changes nothing, as the components are no longer negative.
    static void RefAbsolute(Vec3& v) { Apply(v, Absolute); }
    static void RefAbsoluteX(Vec3& v) { Apply(v, AbsoluteX); }
    static void RefAbsoluteY(Vec3& v) { Apply(v, AbsoluteY); }
    static void RefAbsoluteZ(Vec3& v) { Apply(v, AbsoluteZ); }
    static void RefAbsoluteXY(Vec3& v) { Apply(v, AbsoluteXY); }
    static void RefAbsoluteYZ(Vec3& v) { Apply(v, AbsoluteYZ); }
    static void RefAbsoluteXZ(Vec3& v) { Apply(v, AbsoluteXZ); }

    // --- Invert ---
    static Vec3 Invert(Vec3 v) { return {-v.x, -v.y, -v.z}; }
    // Mirrors across the plane x = 0, so a second call restores the vector. A zero becomes -0.0f,
    // which still compares equal to 0.
    static Vec3 InvertX(Vec3 v) { return {-v.x, v.y, v.z}; }
    static Vec3 InvertY(Vec3 v) { return {v.x, -v.y, v.z}; }
    static Vec3 InvertZ(Vec3 v) { return {v.x, v.y, -v.z}; }
    static void RefInvert(Vec3& v) { Apply(v, Invert); }
    static void RefInvertX(Vec3& v) { Apply(v, InvertX); }
    static void RefInvertY(Vec3& v) { Apply(v, InvertY); }
    static void RefInvertZ(Vec3& v) { Apply(v, InvertZ); }

    // --- Swap ---
    static Vec3 SwapXY(Vec3 v) { return {v.y, v.x, v.z}; }
    // Turns (1, 2, 3) into (1, 3, 2), such as when moving between y-up and z-up layouts; a second
    // call undoes it.
    static Vec3 SwapYZ(Vec3 v) { return {v.x, v.z, v.y}; }
    // Reverses the component order, since y is the middle one: (1, 2, 3) gives (3, 2, 1).
    static Vec3 SwapXZ(Vec3 v) { return {v.z, v.y, v.x}; }
    // Works without a temporary of its own because SwapXY reads from a copy while the original is
    // still intact.
    static void RefSwapXY(Vec3& v) { Apply(v, SwapXY); }
    static void RefSwapYZ(Vec3& v) { Apply(v, SwapYZ); }
    static void RefSwapXZ(Vec3& v) { Apply(v, SwapXZ); }

    // --- Transform world position: read, apply, write back; the transform is returned for chaining ---
    static engine::Transform& OffsetPosition(engine::Transform& trs, Vec3 offset);
    // Adds the same amount to all three axes, so the object moves along the diagonal.
    static engine::Transform& OffsetPosition(engine::Transform& trs, float offset);
    static engine::Transform& OffsetPositionX(engine::Transform& trs, float value);
    static engine::Transform& OffsetPositionY(engine::Transform& trs, float value);
    static engine::Transform& OffsetPositionZ(engine::Transform& trs, float value);
    // Mirrors the position about the world's x = 0, not about a parent. Only the position is set
    // here.
    static engine::Transform& InvertPositionX(engine::Transform& trs);

    // --- Scalars ---
    // 0..1 (both ends included) mapped onto -1..1. Anything else logs
    // "Value {0} should be between 0 and 1." and gives 0.
    static float ZeroOneRangeToMinusOneOneRange(float value01);
    // True when |a - b| is strictly below the tolerance.
    static bool FloatEquals(float a, float b, float tolerance = 0.01f) { return Abs(a - b) < tolerance; }
    // Floor toward minus infinity as an int, saturating at the int range (NaN gives the minimum),
    // so a world point far off the board never overflows the conversion.
    static int FloorToInt(float value);

private:
    // NaN stays NaN, so FloatEquals is false whenever an argument is NaN. It is also false for two
    // equal infinities, whose difference is NaN.
    static float Abs(float f) { return std::fabs(f); }

    // The four shapes every in-place twin is built on.
    static void Apply(Vec3& v, Vec3 (*op)(Vec3)) { Store(v, op(v)); }
    // The operation gets copies of both vectors, so it cannot see a half-written target.
    static void Apply(Vec3& v, Vec3 (*op)(Vec3, Vec3), Vec3 other) { Store(v, op(v, other)); }
    static void Apply(Vec3& v, Vec3 (*op)(Vec3, float), float f) { Store(v, op(v, f)); }
    // The order of a and b must match the operation's parameters: for ReplaceXZ, a is x and b is
    // z.
    static void Apply(Vec3& v, Vec3 (*op)(Vec3, float, float), float a, float b) { Store(v, op(v, a, b)); }
    // Receives a finished result by value, so writing x first cannot disturb the y or z still to
    // be stored.
    static void Store(Vec3& v, Vec3 result) {
        v.x = result.x;
        v.y = result.y;
        v.z = result.z;
    }

    // These overloads mirror Apply, but work through the transform's getter and setter instead of
    // a vector reference. An operation with two scalars would need a further overload.
    static engine::Transform& DoUpdateTransformPosition(engine::Transform& trs, Vec3 (*op)(Vec3, float), float f);
    static engine::Transform& DoUpdateTransformPosition(engine::Transform& trs, Vec3 (*op)(Vec3, Vec3), Vec3 v);
    static engine::Transform& DoUpdateTransformPosition(engine::Transform& trs, Vec3 (*op)(Vec3));
};

}  // namespace _LMR
