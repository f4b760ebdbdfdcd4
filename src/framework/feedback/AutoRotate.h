#pragma once
// Spins its object at a constant rate about an axis of the object's own space.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace _LMR {

class AutoRotate : public engine::Component {
public:
    float rotationSpeed = 90.0f;      // degrees per second
    engine::Vec3 rotationAxis{0.0f};  // set by the designer; a zero axis turns nothing

    void Update() override;
};

}  // namespace _LMR
