/*
 * Converts between keys and their names through one table in which a name's position is the key's
 * enum value. Both directions read that table, so adding or moving a key means changing the enum
 * and the table alike.
 */
#include "engine/input/Key.h"

#include <array>
#include <stdexcept>

#include <fmt/format.h>

namespace engine {

namespace {
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "Return",      "Escape",
    "Space",       "Backspace",
    "Tab",         "Delete",
    "Left",        "Right",
    "Up",          "Down",
    "A",           "B",
    "C",           "D",
    "E",           "F",
    "G",           "H",
    "I",           "J",
    "K",           "L",
    "M",           "N",
    "O",           "P",
    "Q",           "R",
    "S",           "T",
    "U",           "V",
    "W",           "X",
    "Y",           "Z",
    "Digit0",      "Digit1",
    "Digit2",      "Digit3",
    "Digit4",      "Digit5",
    "Digit6",      "Digit7",
    "Digit8",      "Digit9",
    "F1",          "F2",
    "F3",          "F4",
    "F5",          "F6",
    "F7",          "F8",
    "F9",          "F10",
    "F11",         "F12",
    "LeftShift",   "RightShift",
    "LeftControl", "RightControl",
    "LeftAlt",     "RightAlt",
};
// A missing name would leave the last entry empty and fail here, while one too many does not
// compile. Two swapped names in the middle would go unnoticed.
static_assert(kNames.back() == "RightAlt", "one name per key, in enum order");
}  // namespace

std::string_view ToString(Key key) {
    const int index = static_cast<int>(key);
    // Key::Count is rejected too, since it equals kKeyCount.
    if (index < 0 || index >= kKeyCount) throw std::out_of_range(fmt::format("key: unknown key {}", index));
    return kNames[static_cast<size_t>(index)];
}

Key KeyFromName(std::string_view name) {
    // Position gives the key: "Escape" is found at 1, which is Key::Escape.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Key>(i);
    throw std::out_of_range(fmt::format("name: unknown key \"{}\"", name));
}

}  // namespace engine
