#pragma once
// The procedural meshes every renderer knows how to draw. Sizes (object space, before scale):
//   Box            1 x 1 x 1, centred on the origin
//   Cylinder       diameter 1, height 1, axis along y, centred
//   Sphere         diameter 1, centred
//   Capsule        diameter 1, height 2, axis along y, centred
//   Plane          1 x 1 on y = 0, facing up (the ground)
//   Quad           1 x 1 on z = 0, facing -z (towards a camera looking along +z)
//   RoundedFigure  a character: rounded body and head, 1 wide, 1 tall, feet on y = 0, front -z
#include <cstdint>
#include <string_view>

namespace engine {

enum class MeshKind : uint8_t { Box, Cylinder, Sphere, Capsule, Plane, Quad, RoundedFigure };

inline constexpr int kMeshKindCount = 7;

// "Box", "Cylinder", ... The converters throw std::out_of_range naming the parameter and value.
const char* ToString(MeshKind kind);
MeshKind MeshKindFromString(std::string_view name);

}  // namespace engine
