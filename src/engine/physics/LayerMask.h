#pragma once
// Collision layers: every object sits on one layer, 0..31. A layer mask has one bit per layer;
// a ray cast only sees colliders whose layer bit is set in its mask.
#include <cstdint>
#include <initializer_list>

namespace engine {

struct LayerMask {
    static constexpr int kLayerCount = 32;
    static constexpr uint32_t kEverything = 0xFFFFFFFFu;
    static constexpr uint32_t kNothing = 0u;

    // The mask of the given layer numbers. Numbers outside 0..31 add nothing.
    static constexpr uint32_t GetMask(std::initializer_list<int> layers) {
        uint32_t mask = 0;
        for (int layer : layers)
            if (layer >= 0 && layer < kLayerCount) mask |= 1u << layer;
        return mask;
    }
    static constexpr uint32_t GetMask(int layer) { return GetMask({layer}); }

    static constexpr bool Contains(uint32_t mask, int layer) {
        return layer >= 0 && layer < kLayerCount && ((mask >> layer) & 1u) != 0;
    }
};

}  // namespace engine
