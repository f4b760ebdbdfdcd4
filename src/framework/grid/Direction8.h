#pragma once
// Eight grid directions as one-byte flags, so a cell can store the set of its neighbours that
// share something (a wall, a stack) in one value.
#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace _LMR {

enum class Direction8 : std::uint8_t {
    None = 0,
    Up = 1,
    UpRight = 2,
    Right = 4,
    DownRight = 8,
    Down = 16,
    DownLeft = 32,
    Left = 64,
    UpLeft = 128,
    AllDirections = 255,
};

constexpr Direction8 operator|(Direction8 a, Direction8 b) {
    return static_cast<Direction8>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr Direction8 operator&(Direction8 a, Direction8 b) {
    return static_cast<Direction8>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr Direction8 operator^(Direction8 a, Direction8 b) {
    return static_cast<Direction8>(static_cast<std::uint8_t>(a) ^ static_cast<std::uint8_t>(b));
}
constexpr Direction8 operator~(Direction8 a) { return static_cast<Direction8>(~static_cast<std::uint8_t>(a) & 0xFF); }
constexpr Direction8& operator|=(Direction8& a, Direction8 b) { return a = a | b; }
constexpr Direction8& operator&=(Direction8& a, Direction8 b) { return a = a & b; }
constexpr Direction8& operator^=(Direction8& a, Direction8 b) { return a = a ^ b; }

// True when every flag of `flags` is set in `value` (None is always contained).
constexpr bool HasFlag(Direction8 value, Direction8 flags) { return (value & flags) == flags; }

constexpr std::array<Direction8, 10> EnumValueList(Direction8) {
    return {Direction8::None, Direction8::Up,       Direction8::UpRight, Direction8::Right,  Direction8::DownRight,
            Direction8::Down, Direction8::DownLeft, Direction8::Left,    Direction8::UpLeft, Direction8::AllDirections};
}

class Direction8Methods {
public:
    // The eight single directions clockwise from Up. Neighbour masks are always built in this order.
    static constexpr std::array<Direction8, 8> AllDirections = {
        Direction8::Up,   Direction8::UpRight,  Direction8::Right, Direction8::DownRight,
        Direction8::Down, Direction8::DownLeft, Direction8::Left,  Direction8::UpLeft,
    };

    // Offset of a single direction; a diagonal is the sum of its two straight offsets.
    // None, AllDirections and combinations of flags throw std::out_of_range naming "direction".
    static engine::Int2 ToVector2Int(Direction8 direction);
};

}  // namespace _LMR
