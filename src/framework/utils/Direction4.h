#pragma once
// The four grid directions. Up is +y (towards the far rows), Right is +x.
#include <array>

#include "engine/core/Math.h"

namespace _LMR {

enum class Direction4 : int { Up = 0, Right = 1, Down = 2, Left = 3 };

// The slide direction of a sliding UI page; same values as Direction4, no operations.
enum class Direction : int { Up = 0, Right = 1, Down = 2, Left = 3 };

constexpr std::array<Direction4, 4> EnumValueList(Direction4) {
    return {Direction4::Up, Direction4::Right, Direction4::Down, Direction4::Left};
}
constexpr std::array<Direction, 4> EnumValueList(Direction) {
    return {Direction::Up, Direction::Right, Direction::Down, Direction::Left};
}

class Direction4Methods {
public:
    // Unit offset: Up (0, 1), Right (1, 0), Down (0, -1), Left (-1, 0).
    // Throws std::out_of_range naming "direction" for any other value.
    static engine::Int2 ToVector2Int(Direction4 direction);

    // The direction whose unit offset is exactly `vector`, tried in the order Up, Right, Left, Down.
    // Throws std::out_of_range naming "vector" for zero, diagonal or longer vectors.
    static Direction4 ToDirection4(engine::Int2 vector);
};

}  // namespace _LMR
