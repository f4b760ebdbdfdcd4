#pragma once
// A tuning aid for the path smoothing: place a few objects in the scene, list them here and the
// development view shows the smoothed path through their positions (a small yellow sphere on
// every point, blue lines between them, and the curves' handles). It has no effect on play.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/utils/PathUtilities.h"

namespace _LMR {

class PathSmoothDebug : public engine::Component {
public:
    static constexpr float kPointRadius = 0.025f;

    // Whose world positions, in order, form the path to smooth.
    std::vector<engine::Ref<engine::GameObject>> transforms;
    PathUtilities::PathSmoothingParameters parameters;

    // Smooths the listed positions and draws the result; with nothing listed it draws nothing.
    // Objects that no longer exist are left out.
    void DrawGizmos();

    const std::vector<engine::Vec3>& CurrentPath() const { return _currentPath; }

private:
    std::vector<engine::Vec3> _currentPath;
    std::vector<engine::Vec3> _positions;
};

}  // namespace _LMR
