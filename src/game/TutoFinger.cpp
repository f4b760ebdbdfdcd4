#include "game/TutoFinger.h"

#include "engine/core/GameObject.h"
#include "framework/level/PlayerController.h"
#include "framework/level/LevelLoader.h"

void TutoFinger::Start() {
    gameObject().SetActive(_LMR::LevelLoader::GlobalLevelIndex() == 0);
    // Kept while the hand is hidden, so that reloading level 0 brings it back.
    _LMR::LevelLoader::OnLoadLevelData.Subscribe(this, &TutoFinger::CheckForTuto);
    _listensToLoads = true;
}

void TutoFinger::OnEnable() { _LMR::PlayerController::OnSucceedFirstInput.Subscribe(this, &TutoFinger::DisableTuto); }

void TutoFinger::OnDisable() {
    _LMR::PlayerController::OnSucceedFirstInput.Unsubscribe(this, &TutoFinger::DisableTuto);
}

// A tutorial object is destroyed with its level part; its handler must not outlive it.
void TutoFinger::OnDestroy() {
    if (_listensToLoads) _LMR::LevelLoader::OnLoadLevelData.Unsubscribe(this, &TutoFinger::CheckForTuto);
    _listensToLoads = false;
}

void TutoFinger::DisableTuto() { gameObject().SetActive(false); }

void TutoFinger::CheckForTuto(const _LMR::LevelData* /*levelData*/) {
    if (_LMR::LevelLoader::GlobalLevelIndex() == 0) gameObject().SetActive(true);
}
