#pragma once
// Gives the rest of the game its scene camera (the player input casts tap rays through it) and
// the corner markers the camera framing can use. The game's code never moves the camera.
#include "engine/camera/Camera.h"
#include "engine/core/Object.h"
#include "framework/core/SingletonBehaviour.h"
#include "framework/feedback/CameraTargetPoints.h"

namespace _LMR {

class CameraController : public SingletonBehaviour<CameraController> {
public:
    // Authored ("References").
    engine::Ref<CameraTargetPoints> cameraTargetPoints;
    engine::Ref<engine::Camera> camera;

    engine::Camera* Camera() const { return camera.Get(); }
    CameraTargetPoints* TargetPoints() const { return cameraTargetPoints.Get(); }
};

}  // namespace _LMR
