#pragma once
// What a surface looks like: a colour lit by the scene's light. Alpha below 1 draws it see-through.
#include "engine/core/Math.h"

namespace engine {

struct Material {
    Color color = Color::White();
    // 0 matte .. 1 glossy: the size and strength of the light's highlight.
    float smoothness = 0.2f;
    // Unlit surfaces show their colour as is (no light, no shading).
    bool unlit = false;

    friend bool operator==(const Material&, const Material&) = default;
};

}  // namespace engine
