#pragma once
// Grid positions in log lines: "(3, 4)".
#include <string>

#include "engine/core/Math.h"

namespace _LMR {

std::string GridPositionText(engine::Int2 position);

}  // namespace _LMR
