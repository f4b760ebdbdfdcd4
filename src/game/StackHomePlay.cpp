/*
 * Subscribes to the start button's click and answers it by loading the level at the loader's
 * global index.
 */
#include "game/StackHomePlay.h"

#include "engine/core/Scene.h"
#include "framework/level/LevelLoader.h"
#include "framework/ui/StartPlayingButton.h"

void StackHomePlay::OnEnable() { _LMR::StartPlayingButton::OnClicked.Subscribe(this, &StackHomePlay::OnStartPlaying); }

void StackHomePlay::OnDisable() {
    _LMR::StartPlayingButton::OnClicked.Unsubscribe(this, &StackHomePlay::OnStartPlaying);
}

void StackHomePlay::OnStartPlaying() {
    // With no loader service in the scene, the click does nothing.
    if (auto* loader = GetScene().Service<_LMR::LevelLoader>())
        loader->LoadLevel(_LMR::LevelLoader::GlobalLevelIndex());
}
