#pragma once
// Builds the money counter into the game's interface: a pill with a coin and the amount at the
// top right of the screen, under the play screen's top bar and clear of the level-part dots. It
// sits on the canvas itself, over every page, so coins can be seen landing on it in play, on the
// end pages and on the home screen alike; it never takes a finger.
//
// The coin spawner comes with it: bursts fly to the counter's coin (as the main camera sees it).
// Call after BuildGameUi (and BuildHomeUi), before the scene begins.
#include "app/GameUiBuilder.h"
#include "engine/core/Math.h"

namespace engine {
struct Prefab;
class Scene;
class Text;
}  // namespace engine

namespace _LMR {

class FlyingObjSpawner;
class FlyingObjSpawnTweenSettings;
class UIFlyingObjController;
class UIFlyingObjImage;

struct MoneyCounterLayout {
    engine::Vec2 size{300.0f, 96.0f};
    float coinSize = 80.0f;
    int fontSize = 56;
    int coinValue = 10;  // money per arriving coin
};

struct RewardSettings {
    const FlyingObjSpawnTweenSettings* regularMatch = nullptr;
    const FlyingObjSpawnTweenSettings* sameColorMatch = nullptr;
    const FlyingObjSpawnTweenSettings* endWinMatch = nullptr;
};

struct MoneyCounterUi {
    UIFlyingObjController* controller = nullptr;
    UIFlyingObjImage* coinImage = nullptr;
    engine::Text* amountText = nullptr;
    FlyingObjSpawner* spawner = nullptr;
};

// coinPrefab must outlive the scene.
MoneyCounterUi BuildMoneyCounter(engine::Scene& scene, const GameUi& gameUi, const engine::Prefab* coinPrefab,
                                 const RewardSettings& rewards, const UiLayout& uiLayout = {},
                                 const MoneyCounterLayout& layout = {});

}  // namespace _LMR
