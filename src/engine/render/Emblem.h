#pragma once
// Shapes printed on the front of a mesh so that two character types never differ by colour alone.
// Renderers draw them in a light or dark tone, whichever stands out from the surface colour.
#include <cstdint>
#include <string_view>

namespace engine {

enum class Emblem : uint8_t { None, Circle, Square, Triangle, Diamond, Star, Cross, Ring, Heart, Bars, Drop, Moon };

inline constexpr int kEmblemCount = 12;  // None included

// The face a character figure (MeshKind::RoundedFigure) wears on its head.
enum class FigureFace : uint8_t { None, Awake, Asleep };

// The converters throw std::out_of_range naming the parameter and value.
const char* ToString(Emblem emblem);
Emblem EmblemFromString(std::string_view name);
// The n-th shape (1-based, None excluded), wrapping round: lets a list of types take shapes in turn.
Emblem EmblemForIndex(int index);

}  // namespace engine
