#pragma once
// Corner points of an axis-aligned box. In the names "Up"/"Down" pick Y from max/min,
// "Top"/"Bottom" pick Z from max/min and "Left"/"Right" pick X from min/max.
#include <array>

#include "engine/core/Math.h"
#include "framework/grid/Box3.h"

namespace _LMR {

class BoundsExtensionMethods {
public:
    enum class Corner : int { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

    static engine::Vec3 UpTopLeft(const Box3& b) { return {b.min.x, b.max.y, b.max.z}; }
    static engine::Vec3 UpTopRight(const Box3& b) { return {b.max.x, b.max.y, b.max.z}; }
    static engine::Vec3 UpBottomLeft(const Box3& b) { return {b.min.x, b.max.y, b.min.z}; }
    static engine::Vec3 UpBottomRight(const Box3& b) { return {b.max.x, b.max.y, b.min.z}; }
    static engine::Vec3 DownTopLeft(const Box3& b) { return {b.min.x, b.min.y, b.max.z}; }
    static engine::Vec3 DownTopRight(const Box3& b) { return {b.max.x, b.min.y, b.max.z}; }
    static engine::Vec3 DownBottomLeft(const Box3& b) { return {b.min.x, b.min.y, b.min.z}; }
    static engine::Vec3 DownBottomRight(const Box3& b) { return {b.max.x, b.min.y, b.min.z}; }

    // The "Up" variant of the corner when zUp, else the "Down" variant.
    // Throws std::out_of_range naming "corner" for a value that is not one of the four corners.
    static engine::Vec3 FromCorner(const Box3& bounds, Corner corner, bool zUp);
};

constexpr std::array<BoundsExtensionMethods::Corner, 4> EnumValueList(BoundsExtensionMethods::Corner) {
    using C = BoundsExtensionMethods::Corner;
    return {C::TopLeft, C::TopRight, C::BottomLeft, C::BottomRight};
}

}  // namespace _LMR
