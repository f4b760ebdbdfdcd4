#include "framework/level/PlayerController.h"

#include "engine/core/ProcessState.h"
#include "engine/input/Input.h"
#include "framework/level/LevelLoader.h"

namespace _LMR {

namespace {
engine::ResetHook s_resetBlockInput([] { PlayerController::BlockInput = false; });
}  // namespace

void PlayerController::OnEnable() {
    engine::Input::OnFingerDown.Subscribe(this, &PlayerController::OnFingerDown);
    engine::Input::OnFingerUp.Subscribe(this, &PlayerController::OnFingerUp);
    LevelLoader::OnLoadLevelData.Subscribe(this, &PlayerController::OnLoadLevelData);
}

void PlayerController::OnDisable() {
    engine::Input::OnFingerDown.Unsubscribe(this, &PlayerController::OnFingerDown);
    engine::Input::OnFingerUp.Unsubscribe(this, &PlayerController::OnFingerUp);
    LevelLoader::OnLoadLevelData.Unsubscribe(this, &PlayerController::OnLoadLevelData);
}

void PlayerController::OnFingerDown(const engine::TouchFinger& /*finger*/) {}

void PlayerController::OnFingerUp(const engine::TouchFinger& /*finger*/) {}

void PlayerController::OnLoadLevelData(const LevelData* /*levelData*/) { BlockInput = false; }

void PlayerController::ValidateFirstInput() { OnSucceedFirstInput.Raise(); }

}  // namespace _LMR
