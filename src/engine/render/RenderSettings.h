#pragma once
// The look of the whole scene: the sky, the ambient light from sky and ground, the sun and the
// soft shadows. One set for the process (the scene's sky, as the game's palettes change it);
// ResetProcessState() puts the defaults back.
#include "engine/core/Math.h"

namespace engine {

// A directional light, like the sun: parallel rays along `direction`.
struct Light {
    Vec3 direction = glm::normalize(Vec3(-0.35f, -1.0f, 0.45f));  // the way the rays travel
    Color color = Color::White();
    float intensity = 0.85f;

    friend bool operator==(const Light&, const Light&) = default;
};

struct RenderSettings {
    // Sky gradient: top of the screen to the horizon. Clear colour is the horizon colour.
    Color skyTopColor{0.49f, 0.71f, 0.93f, 1.0f};
    Color skyHorizonColor{0.82f, 0.90f, 0.98f, 1.0f};
    // Ambient light: surfaces facing up take the sky's colour, facing down the ground's. Nearly
    // neutral, so that a surface's own colour keeps its hue in the light.
    Color ambientSkyColor{0.70f, 0.72f, 0.76f, 1.0f};
    Color ambientGroundColor{0.46f, 0.44f, 0.42f, 1.0f};
    float ambientIntensity = 0.8f;
    Light light;
    // Shadows: colour (alpha is the darkness right under an object), the height of the ground
    // they fall on, how far above it an object's shadow fades out completely, and how far a
    // shadow slides away from the light for each unit its object stands above the ground.
    Color shadowColor{0.0f, 0.0f, 0.05f, 0.45f};
    float shadowGroundHeight = 0.0f;
    float shadowFadeHeight = 4.0f;
    float shadowSlide = 0.5f;

    friend bool operator==(const RenderSettings&, const RenderSettings&) = default;

    static RenderSettings& Current();
    static void ResetToDefaults();
};

}  // namespace engine
