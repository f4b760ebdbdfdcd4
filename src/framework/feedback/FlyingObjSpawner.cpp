/*
 * Turns one burst request into independent tween sequences, one per coin, and then leaves the
 * tween engine to drive them. SpawnFlyingObjects checks the target and template, fixes the landing
 * point once for the burst, and gives each pooled coin its pop-out, growth, spin and flight. The
 * sequence's completion callback leads to OnCoinArrived, which undoes the in-flight count and
 * hands the coin back. Callbacks hold handles, not raw pointers, because the spawner or a coin may
 * be gone before a sequence ends.
 */
#include "framework/feedback/FlyingObjSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Tweens.h"
#include "framework/feedback/FlyingObj.h"
#include "framework/feedback/FlyingObjSpawnTweenSettings.h"
#include "framework/feedback/UIFlyingObjImage.h"
#include "framework/utils/Maths.h"

namespace _LMR {

namespace {
// Vectors shorter than this count as zero, so the normalisations below never divide by a vanishing
// length.
constexpr float kTiny = 0.00001f;
constexpr int kPathSubdivisions = 5;
}  // namespace

// With up as +y, a flight from (0,0,0) to (10,0,0) has length 10, u = (1,0,0) and side = (0,0,1),
// so C = (5,0,1) and the controls beside it are (4,0,1) and (6,0,1). These two lie on one line
// through C, which keeps the curve smooth there.
std::array<engine::Vec3, 6> FlyingObjSpawner::CurvedPathWaypoints(engine::Vec3 start, engine::Vec3 target) {
    const engine::Vec3 d = target - start;
    const float length = glm::length(d);
    const engine::Vec3 middle = start + d * 0.5f;
    const engine::Vec3 u = length > kTiny ? d / length : engine::Vec3(0.0f);
    engine::Vec3 side = glm::cross(u, engine::Up());
    const float sideLength = glm::length(side);
    // A vertical flight has no sideways direction: the cross product is zero, side stays zero and
    // C falls back to the plain midpoint.
    side = sideLength > kTiny ? side / sideLength : engine::Vec3(0.0f);
    const engine::Vec3 c = middle + side * (0.1f * length);
    return {c, start, c - u, target, c + u, target};
}

engine::Tween FlyingObjSpawner::DoCurvedPath(engine::Transform& trs, engine::Vec3 targetPosition, float duration) {
    const std::array<engine::Vec3, 6> waypoints = CurvedPathWaypoints(trs.Position(), targetPosition);
    engine::PathOptions options;
    options.type = engine::PathType::CubicBezier;
    options.resolution = kPathSubdivisions;
    return engine::Tweens::Path(trs, waypoints, duration, options);
}

void FlyingObjSpawner::Start() {
    if (flyingObjPrefab && coinsMadeAhead > 0) GetScene().Pool().Prewarm(*flyingObjPrefab, coinsMadeAhead);
}

void FlyingObjSpawner::SpawnFlyingObjects(engine::Vec3 spawnPosition, const FlyingObjSpawnTweenSettings& settings) {
    UIFlyingObjImage* target = flyingObjUI.Get();
    if (target == nullptr) {
        engine::Log::Error("Cannot tween to null FlyingObj UI.");
        return;
    }
    // The coins fly at about the height they pop out to (on average half the mean range above
    // the spawn point), so the counter is looked for at that height.
    const float flightHeight = spawnPosition.y + 0.25f * (settings.minExplosionRange + settings.maxExplosionRange);
    const engine::Vec3 p = target->WorldPosition(flightHeight);

    // The upper bound of the integer draw is exclusive, hence the + 1: amounts 5 to 8 become
    // Range(5, 9), which can still yield 8.
    const int count = engine::Random::Range(settings.minFlyingObjAmount, settings.maxFlyingObjAmount + 1);
    // Must come before the loop, which dereferences the template. A count of zero passes without
    // an error, since nothing would be spawned.
    if (count > 0 && flyingObjPrefab == nullptr) {
        engine::Log::Error("Cannot spawn flying objects without a coin template.");
        return;
    }
    engine::ObjectPool& pool = GetScene().Pool();
    const engine::Ref<FlyingObjSpawner> self(this);
    for (int i = 0; i < count; ++i) {
        engine::GameObject* spawned = pool.Spawn(*flyingObjPrefab, spawnPosition, engine::QuatIdentity());
        if (spawned == nullptr) return;  // the pool said why
        auto* coin = spawned->GetComponent<FlyingObj>();
        if (coin == nullptr) {
            engine::Log::Error("The coin template '" + flyingObjPrefab->name + "' has no FlyingObj component.");
            pool.Despawn(spawned);
            return;
        }
        engine::Transform& trs = coin->transform();
        // Zero scale hides the coin through its start delay; a reused coin may still have the full
        // size its last flight gave it.
        trs.SetLocalScale(engine::Vec3(0.0f));

        const engine::Vec3 direction = Maths::AbsoluteY(engine::Random::OnUnitSphere());
        const float range = engine::Random::Range(settings.minExplosionRange, settings.maxExplosionRange);
        const engine::Vec3 popOut = Maths::Offset(spawnPosition, direction * range);

        // The spin is its own tween: it starts now, while the coin still waits invisible.
        if (engine::Transform* picture = coin->CoinSpriteRendererTransform()) {
            // Turns become degrees about the authored axis: 2 turns about (0, 0, 1) give (0, 0,
            // 720).
            const engine::Vec3 angles = settings.flyingObjRotationAxis * (settings.rotationTurnCount * 360.0f);
            engine::Tweens::LocalRotate(*picture, angles, settings.rotationDuration, engine::RotateMode::LocalAxisAdd)
                .SetRelative()
                .SetEase(settings.rotationEase);
        }

        // Only x and z come from the counter; keeping the coin's own pop-out height makes each
        // coin finish at the level it popped to.
        const engine::Vec3 flightEnd(p.x, popOut.y, p.z);
        const engine::Ref<FlyingObj> coinRef(coin);
        engine::TweenSequence sequence = engine::Tweens::Sequence();
        // Growth is joined to the pop-out so both run together, while the flight is appended after
        // them. The trail therefore starts with the flight, not with the burst.
        sequence
            .Append(
                engine::Tweens::Move(trs, popOut, settings.explosionDuration).SetEase(settings.explosionMovementEase))
            .Join(engine::Tweens::Scale(trs, engine::Vec3(1.0f), settings.apparitionTime)
                      .SetEase(settings.apparitionEase))
            .Append(DoCurvedPath(trs, flightEnd, settings.movementDuration)
                        .SetEase(settings.movementEase)
                        .OnStart([coinRef] {
                            if (FlyingObj* c = coinRef.Get()) c->StartTrail();
                        }))
            .SetDelay(engine::Random::Range(settings.minSequenceDelay, settings.maxSequenceDelay))
            .OnComplete([self, coinRef] {
                FlyingObj* c = coinRef.Get();
                if (FlyingObjSpawner* spawner = self.Get()) {
                    spawner->OnCoinArrived(c);
                } else if (c != nullptr) {
                    // With the spawner gone there is nobody to count or announce the arrival, but
                    // the coin must still go back to its pool.
                    c->GetScene().Pool().Despawn(&c->gameObject());
                }
            });
        ++_coinsInFlight;
    }
}

// The count drops first, so handlers asking CoinsInFlight no longer see this coin. The event comes
// before the despawn so that they receive a coin still in use; the pointer is null if the coin was
// destroyed on the way, and handlers must accept that.
void FlyingObjSpawner::OnCoinArrived(FlyingObj* coin) {
    --_coinsInFlight;
    if (UIFlyingObjImage* target = flyingObjUI.Get()) target->Shake();
    _flyingObjArrivedToUI.Raise(coin);
    if (coin != nullptr) GetScene().Pool().Despawn(&coin->gameObject());
}

}  // namespace _LMR
