#pragma once
// An axis-aligned box given by its minimum and maximum corners.
#include "engine/core/Math.h"

namespace _LMR {

struct Box3 {
    engine::Vec3 min{0.0f};
    engine::Vec3 max{0.0f};

    engine::Vec3 Center() const { return (min + max) * 0.5f; }
    engine::Vec3 Size() const { return max - min; }
    friend bool operator==(const Box3&, const Box3&) = default;
};

}  // namespace _LMR
