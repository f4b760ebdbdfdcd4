/*
 * Translates a single direction flag into a grid step, with x growing to the right and y growing
 * upwards. Combined flags match no case: Up with Right is 5, not UpRight's 2, so it reaches the
 * throw.
 */
#include "framework/grid/Direction8.h"

#include "framework/utils/OutOfRange.h"

namespace _LMR {

using engine::Int2;

Int2 Direction8Methods::ToVector2Int(Direction8 direction) {
    switch (direction) {
        case Direction8::Up:
            return {0, 1};
        case Direction8::UpRight:
            return {1, 1};
        case Direction8::Right:
            return {1, 0};
        case Direction8::DownRight:
            return {1, -1};
        case Direction8::Down:
            return {0, -1};
        case Direction8::DownLeft:
            return {-1, -1};
        case Direction8::Left:
            return {-1, 0};
        case Direction8::UpLeft:
            return {-1, 1};
        default:
            break;
    }
    ThrowArgumentOutOfRange("direction", static_cast<long long>(direction));
}

}  // namespace _LMR
