/*
 * Converts mesh kinds to and from their names through one table, so both directions agree.
 */
#include "engine/render/MeshKind.h"

#include <stdexcept>
#include <string>

#include <fmt/format.h>

namespace engine {

namespace {
// Indexed by enum value: a new kind needs its name at the same position and a higher
// kMeshKindCount.
constexpr const char* kNames[kMeshKindCount] = {"Box",   "Cylinder", "Sphere",       "Capsule",
                                                "Plane", "Quad",     "RoundedFigure"};
}

const char* ToString(MeshKind kind) {
    int index = static_cast<int>(kind);
    if (index < 0 || index >= kMeshKindCount) throw std::out_of_range(fmt::format("kind: unknown mesh kind {}", index));
    return kNames[index];
}

// The match is exact, case included.
MeshKind MeshKindFromString(std::string_view name) {
    for (int i = 0; i < kMeshKindCount; ++i)
        if (name == kNames[i]) return static_cast<MeshKind>(i);
    throw std::out_of_range(fmt::format("name: unknown mesh kind \"{}\"", name));
}

}  // namespace engine
