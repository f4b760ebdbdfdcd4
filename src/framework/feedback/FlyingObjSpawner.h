#pragma once
// Reward coin bursts. A burst spawns a handful of coins at a point of the world; each one pops out
// in a random upward direction while it grows from nothing and spins, then flies along a gentle
// curve to the money counter's picture. On arrival the picture bounces, FlyingObjArrivedToUI is
// raised with the coin (the counter adds its value) and the coin goes back to the pool.
//
// Every coin of a burst draws, in this order from the engine's global generator: its direction,
// its pop-out distance and its start delay; the count is drawn first, once per burst.
#include <array>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
struct Prefab;
class Transform;
}  // namespace engine

namespace _LMR {

class FlyingObj;
class FlyingObjSpawnTweenSettings;
class UIFlyingObjImage;

using FlyingObjDelegate = engine::Event<FlyingObj*>;

class FlyingObjSpawner : public engine::Component {
public:
    // Authored.
    const engine::Prefab* flyingObjPrefab = nullptr;  // a template carrying a FlyingObj
    engine::Ref<UIFlyingObjImage> flyingObjUI;
    int coinsMadeAhead = 0;  // copies of the coin made when the scene starts (Start)

    // Starts one burst at spawnPosition. Without a target picture it logs
    // "Cannot tween to null FlyingObj UI." and spawns nothing.
    void SpawnFlyingObjects(engine::Vec3 spawnPosition, const FlyingObjSpawnTweenSettings& settings);

    engine::SubscriptionId SubscribeFlyingObjArrivedToUI(std::function<void(FlyingObj*)> handler) {
        return _flyingObjArrivedToUI.Subscribe(std::move(handler));
    }
    template <typename T>
    void SubscribeFlyingObjArrivedToUI(T* object, void (T::*method)(FlyingObj*)) {
        _flyingObjArrivedToUI.Subscribe(object, method);
    }
    void UnsubscribeFlyingObjArrivedToUI(engine::SubscriptionId id) { _flyingObjArrivedToUI.Unsubscribe(id); }
    template <typename T>
    void UnsubscribeFlyingObjArrivedToUI(T* object, void (T::*method)(FlyingObj*)) {
        _flyingObjArrivedToUI.Unsubscribe(object, method);
    }

    // Coins of this spawner still on their way.
    int CoinsInFlight() const { return _coinsInFlight; }

    // The six points of the curved flight from start to target, as the cubic Bézier path takes
    // them: the midpoint pushed sideways by a tenth of the distance (C), then its controls:
    // C, start, C - u, target, C + u, target, with u the unit direction from start to target.
    static std::array<engine::Vec3, 6> CurvedPathWaypoints(engine::Vec3 start, engine::Vec3 target);

    // Makes coinsMadeAhead coins ahead, so the first bursts in play build nothing.
    void Start() override;

private:
    // The flight of trs from where it stands now (at the burst) to targetPosition.
    engine::Tween DoCurvedPath(engine::Transform& trs, engine::Vec3 targetPosition, float duration);
    void OnCoinArrived(FlyingObj* coin);

    FlyingObjDelegate _flyingObjArrivedToUI;
    int _coinsInFlight = 0;
};

}  // namespace _LMR
