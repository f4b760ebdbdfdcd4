#pragma once
// The designer's values of a particle system.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class ParticleShape {
    Sphere,  // from a random point inside a sphere of `radius`, moving outwards
    Cone,    // from a disc of `radius` facing the emitter's +z, moving out along +z, spread by `coneAngle`
};

// `count` particles at once, `time` seconds into every cycle.
struct ParticleBurst {
    float time = 0.0f;
    int count = 0;
};

struct ParticleSettings {
    float duration = 1.0f;  // seconds of one emission cycle
    bool looping = false;   // start a new cycle when one ends, until stopped
    bool playOnEnable = true;
    float startDelay = 0.0f;  // seconds between Play and the first emission

    // Each particle draws its own values between min and max.
    float startLifetimeMin = 1.0f, startLifetimeMax = 1.0f;
    float startSpeedMin = 5.0f, startSpeedMax = 5.0f;
    float startSizeMin = 1.0f, startSizeMax = 1.0f;
    Color startColor = Color::White();
    // Size and alpha at the end of a particle's life, as multipliers of its start values (linear).
    float endSizeMultiplier = 1.0f;
    float endAlphaMultiplier = 1.0f;
    // Multiplier of the standard gravity (9.81 down the world's y).
    float gravity = 0.0f;

    float emissionRate = 10.0f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;

    ParticleShape shape = ParticleShape::Sphere;
    float radius = 1.0f;
    float coneAngle = 25.0f;  // degrees

    // Capacity of the particle buffer; emission beyond it is dropped.
    int maxParticles = 256;
};

}  // namespace engine
