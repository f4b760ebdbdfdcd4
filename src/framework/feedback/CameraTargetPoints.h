#pragma once
// Four corner markers on the ground plane that the scene's camera framing can follow: placed on
// the corners of a box (the board's bounds) at height 0.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/grid/Box3.h"

namespace _LMR {

class CameraTargetPoints : public engine::Component {
public:
    // Authored: the marker objects (their transforms are moved). A missing marker is skipped.
    engine::Ref<engine::GameObject> bottomLeft;
    engine::Ref<engine::GameObject> topLeft;
    engine::Ref<engine::GameObject> bottomRight;
    engine::Ref<engine::GameObject> topRight;

    // Puts the markers on the box's corners in the ground plane y = 0: top is the far side
    // (max z), bottom the near side (min z), left min x, right max x.
    void SetTargetPointPositions(const Box3& bounds);

    // World positions of the markers that are set, in the order top-left, top-right, bottom-left,
    // bottom-right. A new list each call.
    std::vector<engine::Vec3> Points() const;
};

}  // namespace _LMR
