#include "framework/feedback/AutoRotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace _LMR {

void AutoRotate::Update() {
    const float length = glm::length(rotationAxis);
    if (!(length > 1e-6f)) return;  // no direction to turn about
    const float degrees = rotationSpeed * engine::Time::DeltaTime();
    const engine::Quat step = glm::angleAxis(degrees * engine::kDeg2Rad, rotationAxis / length);
    engine::Transform& t = transform();
    // Post-multiplied: the axis is taken in the object's own space.
    t.SetLocalRotation(t.LocalRotation() * step);
}

}  // namespace _LMR
