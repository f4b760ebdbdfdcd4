/*
 * Converts emblems to and from their names and deals them out by number.
 */
#include "engine/render/Emblem.h"

#include <stdexcept>

#include <fmt/format.h>

namespace engine {

namespace {
// Indexed by enum value, so the order must follow Emblem.
constexpr const char* kNames[kEmblemCount] = {"None",  "Circle", "Square", "Triangle", "Diamond", "Star",
                                              "Cross", "Ring",   "Heart",  "Bars",     "Drop",    "Moon"};
}

const char* ToString(Emblem emblem) {
    int index = static_cast<int>(emblem);
    if (index < 0 || index >= kEmblemCount) throw std::out_of_range(fmt::format("emblem: unknown emblem {}", index));
    return kNames[index];
}

// The match is exact, case included, and "None" is accepted.
Emblem EmblemFromString(std::string_view name) {
    for (int i = 0; i < kEmblemCount; ++i)
        if (name == kNames[i]) return static_cast<Emblem>(i);
    throw std::out_of_range(fmt::format("name: unknown emblem \"{}\"", name));
}

Emblem EmblemForIndex(int index) {
    const int shapes = kEmblemCount - 1;
    // The second modulo lifts negative remainders: 12 wraps to 1 (Circle), and 0 gives 10 + 1 = 11
    // (Moon).
    int wrapped = ((index - 1) % shapes + shapes) % shapes;
    return static_cast<Emblem>(wrapped + 1);
}

}  // namespace engine
