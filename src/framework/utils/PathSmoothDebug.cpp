/*
 * Draws the smoothed path through a list of objects, rebuilding it from their current positions on
 * each call.
 */
#include "framework/utils/PathSmoothDebug.h"

#include "framework/utils/DebugDraw.h"

namespace _LMR {

void PathSmoothDebug::DrawGizmos() {
    if (transforms.empty()) return;
    _positions.clear();
    // Null entries are skipped, so the path joins the remaining neighbours directly.
    for (const auto& object : transforms)
        if (object) _positions.push_back(object->transform().Position());
    _currentPath = PathUtilities::SmoothPath(_positions, parameters, true);
    for (size_t i = 0; i < _currentPath.size(); ++i) {
        DebugDraw::Sphere(_currentPath[i], kPointRadius, DebugDraw::Yellow);
        // The last point has no successor: four points give four spheres and three lines.
        if (i + 1 < _currentPath.size()) DebugDraw::Line(_currentPath[i], _currentPath[i + 1], DebugDraw::Blue);
    }
}

}  // namespace _LMR
