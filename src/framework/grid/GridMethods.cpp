/*
 * Converts between grid positions, row-major list indices and world points by plain arithmetic,
 * with no state and no order of calls. Points are read back with floor, so a point inside a
 * one-unit square maps to that square's position. Ground-plane conversions carry grid y on world z
 * and upright ones on world y; writing with one family and reading with the other loses the row.
 * The conversions also accept positions off the board.
 */
#include "framework/grid/GridMethods.h"

#include <cstdint>

#include "framework/utils/Maths.h"

namespace _LMR {

using engine::Int2;
using engine::Vec3;

namespace {
float F(int v) { return static_cast<float>(v); }
}  // namespace

int GridMethods::GridPositionToIndex(int x, int y, int width) {
    // Unsigned arithmetic wraps where int would overflow; the conversion back is modular.
    uint32_t index = static_cast<uint32_t>(x) + static_cast<uint32_t>(y) * static_cast<uint32_t>(width);
    return static_cast<int>(index);
}

int GridMethods::GridPositionToIndex(Int2 gridPosition, int width) {
    return GridPositionToIndex(gridPosition.x, gridPosition.y, width);
}

// With width 5, index 7 gives column 7 % 5 = 2 and row 7 / 5 = 1, which undoes 2 + 1 * 5.
Int2 GridMethods::IndexToGridPosition(int index, int width) {
    if (width == 0) return {0, 0};
    // 64-bit so that INT_MIN / -1 does not overflow; C++ division truncates toward zero.
    int64_t i = index, w = width;
    return {static_cast<int>(i % w), static_cast<int>(i / w)};
}

// A width or height of 0 or less makes every position invalid.
bool GridMethods::IsValidPosition(int x, int y, int width, int height) {
    return x >= 0 && x < width && y >= 0 && y < height;
}

bool GridMethods::IsValidPosition(Int2 position, int width, int height) {
    return IsValidPosition(position.x, position.y, width, height);
}

// The differences are taken in 64 bits because subtracting two distant int coordinates could
// overflow.
bool GridMethods::AreNeighbourPositions(Int2 posA, Int2 posB) {
    int64_t dx = static_cast<int64_t>(posA.x) - posB.x;
    int64_t dy = static_cast<int64_t>(posA.y) - posB.y;
    return ((dx == 1 || dx == -1) && dy == 0) || (dx == 0 && (dy == 1 || dy == -1));
}

Int2 GridMethods::WorldToGridPosition(Vec3 worldPosition) {
    return {Maths::FloorToInt(worldPosition.x), Maths::FloorToInt(worldPosition.z)};
}

// An offset of 0.5 gives the middle of the square: (2, 3) becomes (2.5, 0, 3.5), which
// WorldToGridPosition floors back to (2, 3).
Vec3 GridMethods::GridToWorldPosition(Int2 gridPosition, float offset) {
    return {F(gridPosition.x) + offset, 0.0f, F(gridPosition.y) + offset};
}

Vec3 Grid::ToWorldPositionFront(Int2 gridPosition, float offset) {
    return {F(gridPosition.x) + offset, F(gridPosition.y) + offset, 0.0f};
}

Vec3 Grid::ToWorldPositionFrontCenter(Int2 gridPosition) { return ToWorldPositionFront(gridPosition, 0.5f); }

Vec3 Grid::ToVector3(Int2 gridPosition) { return {F(gridPosition.x), 0.0f, F(gridPosition.y)}; }

Vec3 Grid::ToWorldPositionTop(Int2 gridPosition) { return ToVector3(gridPosition); }

Vec3 Grid::ToWorldPositionTopCenter(Int2 gridPosition) { return ToWorldPositionTopOffset(gridPosition, 0.5f); }

Vec3 Grid::ToWorldPositionTopOffset(Int2 gridPosition, float offset) {
    return {F(gridPosition.x) + offset, 0.0f, F(gridPosition.y) + offset};
}

Int2 Grid::ToGridPositionFront(Vec3 worldPosition) {
    return {Maths::FloorToInt(worldPosition.x), Maths::FloorToInt(worldPosition.y)};
}

Int2 Grid::ToGridPositionTop(Vec3 worldPosition) {
    return {Maths::FloorToInt(worldPosition.x), Maths::FloorToInt(worldPosition.z)};
}

}  // namespace _LMR
