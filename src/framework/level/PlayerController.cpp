/*
 * Listens for finger and level-load events between enable and disable; the finger handlers are
 * empty hooks for subclasses, while a level load lifts the input block.
 */
#include "framework/level/PlayerController.h"

#include "engine/core/ProcessState.h"
#include "engine/input/Input.h"
#include "framework/level/LevelLoader.h"

namespace _LMR {

namespace {
engine::ResetHook s_resetBlockInput([] { PlayerController::BlockInput = false; });
}  // namespace

void PlayerController::OnEnable() {
    _subscriptions.Add(engine::Input::OnFingerDown.Connect(this, &PlayerController::OnFingerDown));
    _subscriptions.Add(engine::Input::OnFingerUp.Connect(this, &PlayerController::OnFingerUp));
    _subscriptions.Add(LevelLoader::OnLoadLevelData.Connect(this, &PlayerController::OnLoadLevelData));
}

// Without this, the next OnEnable would add a second set of connections.
void PlayerController::OnDisable() { _subscriptions.Clear(); }

void PlayerController::OnFingerDown(const engine::TouchFinger& /*finger*/) {}

void PlayerController::OnFingerUp(const engine::TouchFinger& /*finger*/) {}

// An override must call this, or a block set before the load stays on.
void PlayerController::OnLoadLevelData(const LevelData* /*levelData*/) { BlockInput = false; }

void PlayerController::ValidateFirstInput() { OnSucceedFirstInput.Raise(); }

}  // namespace _LMR
