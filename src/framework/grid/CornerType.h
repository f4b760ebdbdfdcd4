#pragma once
// Corners of the board, or quarters of a cell when wall pieces are shaped.
#include <array>

namespace _LMR {

// "Top" is the highest row, "Bottom" row 0.
enum class CornerType : int { None = 0, TopLeft = 1, TopRight = 2, BottomLeft = 3, BottomRight = 4 };

// The four corners without a "none" value.
enum class Corner : int { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

constexpr std::array<CornerType, 5> EnumValueList(CornerType) {
    return {CornerType::None, CornerType::TopLeft, CornerType::TopRight, CornerType::BottomLeft,
            CornerType::BottomRight};
}
constexpr std::array<Corner, 4> EnumValueList(Corner) {
    return {Corner::TopLeft, Corner::TopRight, Corner::BottomLeft, Corner::BottomRight};
}

}  // namespace _LMR
