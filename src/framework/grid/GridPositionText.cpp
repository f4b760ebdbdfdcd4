/*
 * Formats a position as column then row for log messages.
 */
#include "framework/grid/GridPositionText.h"

#include <fmt/format.h>

namespace _LMR {

std::string GridPositionText(engine::Int2 position) { return fmt::format("({}, {})", position.x, position.y); }

}  // namespace _LMR
