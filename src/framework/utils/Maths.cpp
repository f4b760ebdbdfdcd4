/*
 * Implements the world-position operations and the scalar helpers that need logging or range
 * checks. The position functions pass a vector function from the header to
 * DoUpdateTransformPosition, which applies it to the current position and writes the result back.
 */
#include "framework/utils/Maths.h"

#include <climits>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace _LMR {

using namespace engine;

Transform& Maths::OffsetPosition(Transform& trs, Vec3 offset) { return DoUpdateTransformPosition(trs, Offset, offset); }
// The float argument selects the float overload of DoUpdateTransformPosition, and with it the
// matching overload of Offset.
Transform& Maths::OffsetPosition(Transform& trs, float offset) {
    return DoUpdateTransformPosition(trs, Offset, offset);
}
Transform& Maths::OffsetPositionX(Transform& trs, float value) {
    return DoUpdateTransformPosition(trs, OffsetX, value);
}
Transform& Maths::OffsetPositionY(Transform& trs, float value) {
    return DoUpdateTransformPosition(trs, OffsetY, value);
}
Transform& Maths::OffsetPositionZ(Transform& trs, float value) {
    return DoUpdateTransformPosition(trs, OffsetZ, value);
}
Transform& Maths::InvertPositionX(Transform& trs) { return DoUpdateTransformPosition(trs, InvertX); }

Transform& Maths::DoUpdateTransformPosition(Transform& trs, Vec3 (*op)(Vec3, float), float f) {
    trs.SetPosition(op(trs.Position(), f));
    return trs;
}

Transform& Maths::DoUpdateTransformPosition(Transform& trs, Vec3 (*op)(Vec3, Vec3), Vec3 v) {
    trs.SetPosition(op(trs.Position(), v));
    return trs;
}

Transform& Maths::DoUpdateTransformPosition(Transform& trs, Vec3 (*op)(Vec3)) {
    trs.SetPosition(op(trs.Position()));
    return trs;
}

float Maths::ZeroOneRangeToMinusOneOneRange(float value01) {
    // For example, 0.75 becomes 0.5. NaN fails both comparisons, so it also ends in the error and
    // 0.
    if (value01 >= 0.0f && value01 <= 1.0f) return 2.0f * value01 - 1.0f;
    Log::Error(fmt::format("Value {} should be between 0 and 1.", value01));
    return 0.0f;
}

int Maths::FloorToInt(float value) {
    // A plain cast would truncate toward zero, turning -1.5 into -1 instead of -2.
    double floored = std::floor(static_cast<double>(value));
    if (!(floored >= static_cast<double>(INT_MIN))) return INT_MIN;  // also NaN
    // The comparison is made in double because float cannot hold INT_MAX exactly and would round
    // it up to 2147483648.
    if (floored > static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(floored);
}

}  // namespace _LMR
