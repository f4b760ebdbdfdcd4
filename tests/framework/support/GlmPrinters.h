#pragma once
// Readable vectors in test failure messages: (1, 2) instead of raw bytes.
#include <ostream>

#include "engine/core/Math.h"

namespace glm {
inline void PrintTo(const ivec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace glm
