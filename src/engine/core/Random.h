#pragma once
// Randomness. `Random` is the engine's global generator (one stream for the whole game,
// seedable). `SystemRandom` is the seedable standard generator that level code owns.
// Both map the raw bits themselves so that a seed gives the same numbers on every platform.
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed);
    // Integer in [min, max); returns min when max <= min.
    static int Range(int min, int max);
    // Float in [min, max], both ends included.
    static float Range(float min, float max);
    // Float in [0, 1], both ends included.
    static float Value();
    // Uniform point on the unit sphere's surface.
    static Vec3 OnUnitSphere();
    static Vec3 InsideUnitSphere();
    static Vec2 InsideUnitCircle();
};

class SystemRandom {
public:
    explicit SystemRandom(int seed);
    SystemRandom();  // seeded from a fixed default so tests stay repeatable
    // Integer in [min, max); returns min when max <= min.
    int Next(int min, int max);
    // Integer in [0, max).
    int Next(int max) { return Next(0, max); }
    // Double in [0, 1).
    double NextDouble();

private:
    std::mt19937 _engine;
};

}  // namespace engine
