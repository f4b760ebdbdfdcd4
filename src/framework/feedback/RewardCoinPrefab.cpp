/*
 * Describes the reward coin as a build function that the prefab carries, so each copy is assembled
 * from scratch in the scene passed in. The size argument scales the disc and its sparkles
 * together.
 */
#include "framework/feedback/RewardCoinPrefab.h"

#include <utility>

#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "framework/feedback/FlyingObj.h"

namespace _LMR {

namespace {
constexpr engine::Color kGold{1.0f, 0.78f, 0.18f, 1.0f};

engine::ParticleSettings TrailSettings(float size) {
    engine::ParticleSettings s;
    s.looping = true;
    s.playOnEnable = false;
    s.duration = 1.0f;
    // At 40 sparkles a second living at most 0.3 seconds, about 12 exist at once, well under the
    // cap of 32.
    s.emissionRate = 40.0f;
    s.startLifetimeMin = 0.2f;
    s.startLifetimeMax = 0.3f;
    s.startSpeedMin = 0.0f;
    s.startSpeedMax = 0.2f;
    s.startSizeMin = size * 0.3f;
    s.startSizeMax = size * 0.45f;
    s.startColor = engine::Color(1.0f, 0.9f, 0.45f, 0.9f);
    // Sparkles shrink to a fifth of their size and fade out fully, so they don't vanish abruptly.
    s.endSizeMultiplier = 0.2f;
    s.endAlphaMultiplier = 0.0f;
    s.radius = size * 0.15f;
    s.maxParticles = 32;
    return s;
}
}  // namespace

engine::Prefab MakeRewardCoinPrefab(std::string name, float size) {
    engine::Prefab prefab;
    prefab.name = name;
    // The name was copied into the prefab above, before this capture moves it away; swapping the
    // two would leave the prefab nameless. Captures are by value because the function runs after
    // MakeRewardCoinPrefab has returned.
    prefab.build = [name = std::move(name), size](engine::Scene& scene) {
        engine::GameObject* coin = scene.CreateObject(name);
        engine::GameObject* picture = scene.CreateObject("CoinPicture", &coin->transform());
        // Upright: the cylinder's axis (its faces) turned towards the camera, its local z vertical.
        picture->transform().SetLocalEulerAngles(engine::Vec3(90.0f, 0.0f, 0.0f));
        // Local y is the cylinder's axis, so the 0.14 makes it a thin disc: size 0.45 gives a y
        // scale of 0.063.
        picture->transform().SetLocalScale(engine::Vec3(size, size * 0.14f, size));
        auto* renderer = picture->AddComponent<engine::MeshRenderer>(engine::MeshKind::Cylinder, kGold);
        renderer->SetEmblem(engine::Emblem::Ring);
        engine::GameObject* trail = scene.CreateObject("Trail", &coin->transform());
        trail->AddComponent<engine::ParticleSystem>(TrailSettings(size));
        // Last, so that the coin finds its trail when it is created.
        auto* flying = coin->AddComponent<FlyingObj>();
        flying->coinSR = renderer;
        return coin;
    };
    return prefab;
}

}  // namespace _LMR
