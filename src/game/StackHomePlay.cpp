#include "game/StackHomePlay.h"

#include "framework/level/LevelLoader.h"
#include "framework/ui/StartPlayingButton.h"

void StackHomePlay::OnEnable() { _LMR::StartPlayingButton::OnClicked.Subscribe(this, &StackHomePlay::OnStartPlaying); }

void StackHomePlay::OnDisable() {
    _LMR::StartPlayingButton::OnClicked.Unsubscribe(this, &StackHomePlay::OnStartPlaying);
}

void StackHomePlay::OnStartPlaying() {
    if (_LMR::LevelLoader* loader = _LMR::LevelLoader::Instance()) loader->LoadLevel(_LMR::LevelLoader::GlobalLevelIndex());
}
