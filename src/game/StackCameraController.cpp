/*
 * Turns a level load into a change of look: the load event, heard from Start to OnDestroy, leads
 * to a palette index, and that palette is written into the shared render settings and the ground
 * renderer.
 */
#include "game/StackCameraController.h"

#include "engine/render/RenderSettings.h"
#include "framework/level/LevelLoader.h"

int StackCameraController::PaletteIndexFor(int globalLevelIndex) const {
    // Must come before the division and the modulo below, which a zero period or an empty list
    // would make undefined.
    if (_newPalette.empty() || _periodBeforeChange <= 0) return -1;
    const int count = static_cast<int>(_newPalette.size());
    // With a period of 3 and 4 palettes, level 7 gives 7 / 3 = 2, and level 12 wraps from 4 to 0.
    const int index = (globalLevelIndex / _periodBeforeChange) % count;
    return index < 0 ? index + count : index;  // a negative index still names a palette
}

void StackCameraController::Start() {
    if (_subscribed) return;
    _LMR::LevelLoader::OnLoadLevelData.Subscribe(this, &StackCameraController::CheckForNewSkybox);
    _subscribed = true;
}

void StackCameraController::OnDestroy() {
    // Without a Start there is no subscription to take back.
    if (!_subscribed) return;
    _LMR::LevelLoader::OnLoadLevelData.Unsubscribe(this, &StackCameraController::CheckForNewSkybox);
    _subscribed = false;
}

void StackCameraController::CheckForNewSkybox(const _LMR::LevelData*) {
    const int index = PaletteIndexFor(_LMR::LevelLoader::GlobalLevelIndex());
    if (index < 0) return;
    const Palette& palette = _newPalette[static_cast<size_t>(index)];

    engine::RenderSettings& look = engine::RenderSettings::Current();
    look.skyTopColor = palette.skybox.topColor;
    look.skyHorizonColor = palette.skybox.horizonColor;
    // Without a ground renderer the sky and shadows still change.
    if (engine::MeshRenderer* ground = _groundRenderer.Get()) ground->SetMaterial(palette.ground);
    _shadowColor = palette.shadowColor;
    // The blob shadows take their colour from the scene's look.
    look.shadowColor = palette.shadowColor;
}
