/*
 * Turns a finger's current screen position into a camera ray.
 */
#include "engine/input/TouchFinger.h"

#include "engine/camera/Camera.h"

namespace engine {

Ray TouchFinger::GetRay(const Camera& camera) const { return camera.ScreenPointToRay(screenPosition); }

}  // namespace engine
