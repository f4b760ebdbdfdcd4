/*
 * Converts between grid directions and unit offsets; over the four named directions the two
 * functions undo each other.
 */
#include "framework/utils/Direction4.h"

#include <fmt/format.h>

#include "framework/utils/OutOfRange.h"

namespace _LMR {

using engine::Int2;

Int2 Direction4Methods::ToVector2Int(Direction4 direction) {
    switch (direction) {
        case Direction4::Up:
            return {0, 1};
        case Direction4::Right:
            return {1, 0};
        case Direction4::Down:
            return {0, -1};
        case Direction4::Left:
            return {-1, 0};
    }
    // Reached only by a number cast to Direction4 that matches no enumerator. The call never
    // returns, so no return statement follows.
    ThrowArgumentOutOfRange("direction", static_cast<long long>(direction));
}

Direction4 Direction4Methods::ToDirection4(Int2 vector) {
    if (vector == Int2(0, 1)) return Direction4::Up;
    if (vector == Int2(1, 0)) return Direction4::Right;
    if (vector == Int2(-1, 0)) return Direction4::Left;
    if (vector == Int2(0, -1)) return Direction4::Down;
    // The formatted string is a temporary that lives until the call ends, so the view into it
    // stays valid.
    ThrowArgumentOutOfRange("vector", std::string_view(fmt::format("({}, {})", vector.x, vector.y)));
}

}  // namespace _LMR
