#pragma once
// Keyboard keys the game and its developer shortcuts use. The platform backend maps its own key
// codes onto these; keys it cannot map are not reported.
#include <string_view>

namespace engine {

enum class Key {
    Return,
    Escape,
    Space,
    Backspace,
    Tab,
    Delete,
    Left,
    Right,
    Up,
    Down,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// "Return", "A", "Digit7", "F12", ... Throws std::out_of_range naming the parameter for other values.
std::string_view ToString(Key key);
// The reverse of ToString (exact, case-sensitive). Throws std::out_of_range naming the parameter
// for an unknown name.
Key KeyFromName(std::string_view name);

}  // namespace engine
