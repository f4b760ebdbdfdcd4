#pragma once
// Curved moves for transforms: a gentle sideways bend instead of a straight line between where an
// object stands and where it should go. Available to any component; the game's own moves do not
// use them today.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}

namespace _LMR {

class Tweening {
public:
    // How far the bend point sits to the side, as a share of the distance travelled.
    static constexpr float kBendShare = 0.07f;
    // Measuring pieces per curve segment of both tweens.
    static constexpr int kPathResolution = 5;

    // Moves the transform to targetPosition over `duration` seconds along two cubic Bezier curves
    // that meet at a bend point K beside the midway point, to the left of the direction of travel
    // (along v x up; a move along +z bends towards -x). The handles at K are one world unit long along the travel
    // direction whatever the distance; the curves leave the start and reach the target without a handle.
    static engine::Tween DOCurvedPath(engine::Transform& transform, engine::Vec3 targetPosition, float duration);

    // Moves the transform to targetPosition over `duration` seconds along a Catmull-Rom spline
    // through the midway point shifted by middlePositionBias.
    static engine::Tween DOCurvedPathCatmullRom(engine::Transform& transform, engine::Vec3 targetPosition,
                                                float duration, engine::Vec3 middlePositionBias);
};

}  // namespace _LMR
